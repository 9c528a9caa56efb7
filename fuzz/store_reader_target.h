// The body of the save store reader's fuzz target, shared with the test that replays the
// seed corpus. Feeds arbitrary bytes to the entry walker and to the decoder of every
// stored kind; whatever decodes must encode again to bytes that decode to the same
// encoding. Aborts on a broken invariant; invalid data must only ever end in SaveError.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "game/progress/game_save.h"
#include "game/progress/save_error.h"
#include "game/progress/save_file.h"
#include "game/progress/save_type_registry.h"

namespace gbfuzz {

enum Decoded : unsigned { kList = 1, kFloat = 2, kBool = 4, kString = 8, kGameSave = 16 };

// Returns which readings succeeded (Decoded bits).
inline unsigned CheckStoreReader(const uint8_t* data, size_t size) {
  using namespace game;
  std::span<const uint8_t> bytes(data, size);
  unsigned ok = 0;
  try {
    std::vector<SaveFile::Entry> entries = SaveFile::ListEntries(bytes);
    for (const auto& e : entries)
      if (e.begin >= e.bodyBegin || e.bodyBegin > e.end || e.end > size) std::abort();
    ok |= kList;
  } catch (const SaveError&) {
  }
  const SaveTypeRegistry& types = SaveTypeRegistry::Instance();
  const std::pair<std::type_index, unsigned> kinds[] = {{typeid(float), kFloat},
                                                        {typeid(bool), kBool},
                                                        {typeid(std::string), kString},
                                                        {typeid(GameSave), kGameSave}};
  for (auto [type, bit] : kinds) {
    const SaveType& t = *types.Find(type);
    try {
      std::optional<SaveFile::Entry> e = SaveFile::FindEntry(bytes, "");
      if (!e) continue;
      std::shared_ptr<void> value = SaveFile::DecodeEntry(bytes, *e, t);
      ok |= bit;
      // A decoded value encodes, and that encoding is a fixed point.
      std::vector<uint8_t> again = SaveFile::EncodeEntry("", t, value.get());
      auto e2 = SaveFile::FindEntry(again, "");
      if (!e2) std::abort();
      std::shared_ptr<void> value2 = SaveFile::DecodeEntry(again, *e2, t);
      if (SaveFile::EncodeEntry("", t, value2.get()) != again) std::abort();
    } catch (const SaveError&) {
    }
  }
  return ok;
}

}  // namespace gbfuzz
