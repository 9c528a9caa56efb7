// Save store back end for web builds, where there are no files: the bytes of each key are
// kept, as Base64 text, in the preference store under the key itself, and every write is
// flushed before it returns.
#pragma once

#include "engine/platform/preference_store.h"
#include "game/progress/save_backend.h"

namespace game {

class PreferenceSaveBackend final : public SaveBackend {
 public:
  // `prefs` is not owned and must outlive the back end.
  explicit PreferenceSaveBackend(engine::PreferenceStore& prefs) : prefs_(&prefs) {}
  // Over the application's store of whichever platform context is current at each call
  // (PreferenceStore::Instance).
  PreferenceSaveBackend() = default;

  ReadStatus Read(std::string_view key, std::vector<uint8_t>& bytes, std::string& error) override;
  SaveResult Write(std::string_view key, std::span<const uint8_t> bytes) override;
  bool Exists(std::string_view key) override;
  SaveResult Remove(std::string_view key) override;
  SaveResult MoveAside(std::string_view key, std::string* newKey) override;

 private:
  // Sets (or, for nothing, deletes) `key` and flushes; on a failed flush puts the old
  // value back so that memory agrees with storage.
  SaveResult Replace(std::string_view key, std::optional<std::string> value);
  engine::PreferenceStore& prefs() { return prefs_ ? *prefs_ : engine::PreferenceStore::Instance(); }
  engine::PreferenceStore* prefs_ = nullptr;
};

}  // namespace game
