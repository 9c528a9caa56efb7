/*
 * Keeps one best run per level as a file in the data folder. Read returns a record only if the
 * file parses and names the level asked for; otherwise it moves the file aside, so the next read
 * finds none. Store does not compare times: the caller decides that a run deserves to replace the
 * old one.
 */
#include "game/progress/run_records.h"

#include <span>
#include <vector>

#include "engine/platform/log.h"

namespace game {

// "G-1" gives "best-G-1.json"; an id that cannot be recorded gives an empty name, which both
// callers test for.
std::string RunRecords::FileName(const std::string& level) {
  return IsRecordableLevelId(level) ? "best-" + level + ".json" : std::string();
}

std::optional<RunRecord> RunRecords::Read(const std::string& level) {
  const std::string name = FileName(level);
  if (name.empty()) return std::nullopt;
  std::vector<uint8_t> bytes;
  std::string error;
  switch (engine::DataFolder::ReadFile(name, bytes, &error)) {
    case engine::DataFolder::ReadStatus::Missing:
      return std::nullopt;
    // The content was never seen, so the file stays where it is and a later read can try again.
    case engine::DataFolder::ReadStatus::Failed:
      engine::Log::Warning("best run of " + level + ": " + error + "; the level has no best run");
      return std::nullopt;
    case engine::DataFolder::ReadStatus::Ok:
      break;
  }
  std::string why;
  std::optional<RunRecord> r =
      ReadRunRecord(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why);
  // A file copied or renamed to another level's name parses well, so the id inside has to be
  // compared too.
  if (r && r->level != level) {
    why = "it is the record of level " + r->level;
    r.reset();
  }
  if (r) return r;
  std::string aside;
  const engine::FileResult moved = engine::DataFolder::MoveAside(name, "unreadable", &aside);
  engine::Log::Warning(name + ": " + why +
                       (moved ? "; moved aside as " + aside : "; could not be moved aside: " + moved.error));
  return std::nullopt;
}

engine::FileResult RunRecords::Store(const RunRecord& record, bool replacesStale) {
  const std::string name = FileName(record.level);
  if (name.empty()) return engine::FileResult::Failure("no records file for level id '" + record.level + "'");
  if (replacesStale) {
    std::string aside;
    engine::FileResult moved = engine::DataFolder::MoveAside(name, "stale", &aside);
    if (!moved) return moved;  // keep the stale run rather than write over it
    engine::Log::Info(name + ": the best run of the level's old content is kept as " + aside);
  }
  const std::string text = WriteRunRecord(record);
  return engine::DataFolder::WriteFile(
      name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace game
