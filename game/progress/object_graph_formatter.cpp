/*
 * Object graphs are written depth first into a SaveWriter and rebuilt from a SaveReader. Each
 * Serialize puts down the header and then the root; Deserialize checks that header before the type
 * byte picks a field reader. The write and read functions form pairs: the bytes carry no field
 * names, so a change of order or width on one side needs the same change on the other. An empty
 * GameSave without lastOverWorld takes 4 + 1 + 1 + 4 + 1 = 11 bytes.
 */
#include "game/progress/object_graph_formatter.h"

#include <optional>
#include <string>

#include "game/progress/game_save.h"
#include "game/progress/level_stats.h"
#include "game/progress/save_error.h"
#include "game/progress/save_reader.h"
#include "game/progress/save_writer.h"

namespace game {

namespace {

constexpr uint8_t kMagic[4] = {'G', 'B', 'O', 'G'};
constexpr uint8_t kVersion = 1;
enum : uint8_t { kNone = 0, kGameSave = 1, kLevelStats = 2 };

void WriteHeader(SaveWriter& w) {
  for (uint8_t b : kMagic) w.WriteByte(b);
  w.WriteByte(kVersion);
}

void WriteOptional(SaveWriter& w, const std::optional<std::string>& s) {
  w.WriteByte(s ? 1 : 0);
  if (s) w.Write(*s);
}

void WriteStrings(SaveWriter& w, const OrderedDictionary<std::string>& d) {
  w.WriteUInt32(static_cast<uint32_t>(d.Count()));
  for (const auto& e : d) {
    w.Write(e.key);
    w.Write(e.value);
  }
}

// Writes its own type byte, so it serves both as a root and as an entry of levelStats. The reading
// side takes that byte before it calls ReadLevelFields.
void WriteLevel(SaveWriter& w, const LevelStats& s) {
  w.WriteByte(kLevelStats);
  w.Write(s.id);
  w.Write(s.bestTime);
  w.Write(s.isUnlocked);
  WriteStrings(w, s.levelCollectables);
}

void WriteSave(SaveWriter& w, const GameSave& s) {
  w.WriteByte(kGameSave);
  w.WriteUInt32(static_cast<uint32_t>(s.levelStats.Count()));
  for (const auto& e : s.levelStats) {
    w.Write(e.key);
    if (e.value)
      WriteLevel(w, *e.value);
    else
      w.WriteByte(kNone);
  }
  WriteOptional(w, s.lastOverWorld);
}

// Each dictionary entry takes at least `minBytes`; a count beyond what is left is invalid.
uint32_t ReadCount(SaveReader& r, size_t minBytes) {
  const size_t at = r.position();
  uint32_t n = r.ReadUInt32();
  // Dividing the bytes left cannot overflow, as multiplying `n` could. With 9 bytes left and
  // `minBytes` 2, 9 / 2 allows 4 entries, so a count of 5 fails before the loop starts.
  if (n > r.remaining() / minBytes) r.Fail(SaveErrorKind::InvalidData, at, "count larger than the data left");
  return n;
}

std::shared_ptr<LevelStats> ReadLevelFields(SaveReader& r) {
  auto s = std::make_shared<LevelStats>(r.Read<std::string>());
  s->bestTime = r.Read<float>();
  s->isUnlocked = r.Read<bool>();
  for (uint32_t i = 0, n = ReadCount(r, 2); i < n; ++i) {
    const size_t at = r.position();
    // The key is read in its own statement because C++ leaves the order of argument evaluation
    // open; with both reads inside the Add call, key and value could swap.
    std::string key = r.Read<std::string>();
    if (!s->levelCollectables.Add(std::move(key), r.Read<std::string>()))
      r.Fail(SaveErrorKind::InvalidData, at, "repeated collectable");
  }
  return s;
}

std::shared_ptr<GameSave> ReadSaveFields(SaveReader& r) {
  auto s = std::make_shared<GameSave>();
  // The smallest entry is 2 bytes: the length byte of an empty key and the type byte of a none
  // level.
  for (uint32_t i = 0, n = ReadCount(r, 2); i < n; ++i) {
    const size_t at = r.position();
    std::string key = r.Read<std::string>();
    const uint8_t type = r.ReadByte();
    if (type == kNone) continue;  // a level that is none holds nothing: dropped
    if (type != kLevelStats) r.Fail(SaveErrorKind::InvalidData, at, "level entry that is not LevelStats");
    if (!s->levelStats.Add(std::move(key), ReadLevelFields(r)))
      r.Fail(SaveErrorKind::InvalidData, at, "repeated level");
  }
  const uint8_t present = r.ReadByte();
  // The byte has already been consumed, so its own offset is one behind the position.
  if (present > 1) r.Fail(SaveErrorKind::InvalidData, r.position() - 1, "bad presence byte");
  if (present) s->lastOverWorld = r.Read<std::string>();
  return s;
}

}  // namespace

std::vector<uint8_t> ObjectGraphFormatter::Serialize(const GameSave& root) const {
  SaveWriter w;
  WriteHeader(w);
  WriteSave(w, root);
  return w.Take();
}

std::vector<uint8_t> ObjectGraphFormatter::Serialize(const LevelStats& root) const {
  SaveWriter w;
  WriteHeader(w);
  WriteLevel(w, root);
  return w.Take();
}

ObjectGraphFormatter::Graph ObjectGraphFormatter::Deserialize(std::span<const uint8_t> bytes) const {
  SaveReader r(bytes);
  for (uint8_t b : kMagic)
    if (r.ReadByte() != b) r.Fail(SaveErrorKind::InvalidData, 0, "not a serialised object graph");
  if (r.ReadByte() != kVersion) r.Fail(SaveErrorKind::Unsupported, 4, "unknown object graph version");
  Graph g;
  const uint8_t type = r.ReadByte();
  if (type == kGameSave) {
    // The root is held as a `shared_ptr<void>`, so `type` is what tells a caller which cast is
    // right; the two must be set together.
    g.type = typeid(GameSave);
    g.root = ReadSaveFields(r);
  } else if (type == kLevelStats) {
    g.type = typeid(LevelStats);
    g.root = ReadLevelFields(r);
  } else if (type != kNone) {
    r.Fail(SaveErrorKind::InvalidData, 5, "unknown object type");
  }
  if (r.remaining() != 0) r.Fail(SaveErrorKind::InvalidData, r.position(), "bytes after the object graph");
  return g;
}

}  // namespace game
