// The best run of each level, one file per level in the data folder ("best-G-1.json"),
// written atomically like the save (temp file, flush, rename, folder flush).
//
// A file that cannot be read or is not a record of this format is moved aside under a
// name that keeps it ("best-G-1.json.unreadable-<time>") with one log line, and the level
// has no best. A record made on other content (its scenes or the templates changed since)
// is kept but stale: it is not raced as a ghost, and the next finished run replaces it
// (the stale file is moved aside first, so nothing is lost).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/data_folder.h"
#include "game/progress/run_record.h"

namespace game {

struct BestRun {
  RunRecord record;
  bool stale = false;  // recorded on other content than the present one
};

class RunRecords {
 public:
  // "best-<level>.json"; empty for a level id that cannot name a file.
  static std::string FileName(const std::string& level);
  // The best run of `level`, judged stale against `contentHash` (the present content's
  // hash of the record's own scenes, which `hashOf` gives).
  template <class HashOf>
  static std::optional<BestRun> Load(const std::string& level, HashOf hashOf) {
    std::optional<RunRecord> r = Read(level);
    if (!r) return std::nullopt;
    return Judge(std::move(*r), hashOf);
  }
  // Writes `record` as its level's best (moving a stale one aside first when `replacesStale`).
  static engine::FileResult Store(const RunRecord& record, bool replacesStale);
  // The stored best run of `level` as it is in its file; none when there is none (a file
  // that cannot be read is moved aside, with a log line).
  static std::optional<RunRecord> Read(const std::string& level);
  // Judges a run read from its file against the present content.
  template <class HashOf>
  static BestRun Judge(RunRecord r, HashOf hashOf) {
    const bool stale = hashOf(r.scenes) != r.contentHash;
    return BestRun{std::move(r), stale};
  }
};

}  // namespace game
