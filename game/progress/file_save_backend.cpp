/*
 * Passes each save store operation on to the data folder and translates the folder's results into
 * the store's own result types. Failures known at once go back to the caller; those the folder
 * finds later arrive through the handler set in the constructor.
 */
#include "game/progress/file_save_backend.h"

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "game/progress/save_problem.h"

namespace game {

using engine::DataFolder;

FileSaveBackend::FileSaveBackend() {
  // The handler captures nothing, so it does not depend on this object's lifetime.
  DataFolder::SetWriteFailureHandler([](const std::string&, const std::string& error) {
    engine::Log::Info("Save failed: " + error);
    SaveProblem::Note(error);
  });
}

SaveBackend::ReadStatus FileSaveBackend::Read(std::string_view key, std::vector<uint8_t>& bytes,
                                              std::string& error) {
  switch (DataFolder::ReadFile(key, bytes, &error)) {
    case DataFolder::ReadStatus::Ok:
      return ReadStatus::Ok;
    case DataFolder::ReadStatus::Missing:
      return ReadStatus::Missing;
    case DataFolder::ReadStatus::Failed:
      // Leaves the switch for the shared Failed return; the reason is already in error, which
      // ReadFile was given.
      break;
  }
  return ReadStatus::Failed;
}

SaveResult FileSaveBackend::Write(std::string_view key, std::span<const uint8_t> bytes) {
  engine::FileResult r = DataFolder::WriteFile(key, bytes);
  // A default SaveResult means success.
  return r ? SaveResult{} : SaveResult::Failure(r.error);
}

bool FileSaveBackend::Exists(std::string_view key) {
  return DataFolder::Exists(key);
}

SaveResult FileSaveBackend::Remove(std::string_view key) {
  engine::FileResult r = DataFolder::RemoveFile(key);
  return r ? SaveResult{} : SaveResult::Failure(r.error);
}

SaveResult FileSaveBackend::MoveAside(std::string_view key, std::string* newKey) {
  engine::FileResult r = DataFolder::MoveAside(key, "unreadable", newKey);
  return r ? SaveResult{} : SaveResult::Failure(r.error);
}

}  // namespace game
