// Save store back end over files: each key is the file of that name in the application's
// data folder (engine/platform/data_folder.h), written atomically. With the folder's
// background writes on, a write that fails after Write returned is reported when the
// engine hears of it: logged as "Save failed: " with what failed, and noted as the run's
// save problem (SaveProblem).
#pragma once

#include "game/progress/save_backend.h"

namespace game {

class FileSaveBackend final : public SaveBackend {
 public:
  FileSaveBackend();
  ReadStatus Read(std::string_view key, std::vector<uint8_t>& bytes, std::string& error) override;
  SaveResult Write(std::string_view key, std::span<const uint8_t> bytes) override;
  bool Exists(std::string_view key) override;
  SaveResult Remove(std::string_view key) override;
  SaveResult MoveAside(std::string_view key, std::string* newKey) override;
};

}  // namespace game
