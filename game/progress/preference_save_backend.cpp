#include "game/progress/preference_save_backend.h"

#include <chrono>
#include <ctime>

#include "engine/platform/base64.h"

namespace game {

using engine::Base64;

SaveBackend::ReadStatus PreferenceSaveBackend::Read(std::string_view key, std::vector<uint8_t>& bytes,
                                                    std::string& error) {
  std::optional<std::string> text = prefs_.GetString(key);
  if (!text) return ReadStatus::Missing;
  std::optional<std::vector<uint8_t>> decoded = Base64::Decode(*text);
  if (!decoded) {
    error = "preference \"" + std::string(key) + "\" is not Base64 text";
    return ReadStatus::Failed;
  }
  bytes = std::move(*decoded);
  return ReadStatus::Ok;
}

SaveResult PreferenceSaveBackend::Replace(std::string_view key, std::optional<std::string> value) {
  std::optional<std::string> old = prefs_.GetString(key);
  if (value)
    prefs_.SetString(key, std::move(*value));
  else
    prefs_.DeleteKey(key);
  engine::FileResult r = prefs_.Flush();
  if (r) return {};
  if (old)
    prefs_.SetString(key, std::move(*old));
  else
    prefs_.DeleteKey(key);
  return SaveResult::Failure(r.error);
}

SaveResult PreferenceSaveBackend::Write(std::string_view key, std::span<const uint8_t> bytes) {
  return Replace(key, Base64::Encode(bytes));
}

bool PreferenceSaveBackend::Exists(std::string_view key) {
  return prefs_.HasKey(key);
}

SaveResult PreferenceSaveBackend::Remove(std::string_view key) {
  if (!prefs_.HasKey(key)) return {};
  return Replace(key, std::nullopt);
}

SaveResult PreferenceSaveBackend::MoveAside(std::string_view key, std::string* newKey) {
  std::optional<std::string> value = prefs_.GetString(key);
  if (!value) return SaveResult::Failure("no preference \"" + std::string(key) + "\" to move aside");
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = std::string(key) + ".unreadable-" + stamp;
  std::string target = base;
  for (int n = 2; prefs_.HasKey(target); ++n) target = base + "-" + std::to_string(n);
  prefs_.SetString(target, std::move(*value));
  prefs_.DeleteKey(key);
  engine::FileResult r = prefs_.Flush();
  if (!r) {
    prefs_.SetString(key, *prefs_.GetString(target));
    prefs_.DeleteKey(target);
    return SaveResult::Failure(r.error);
  }
  if (newKey) *newKey = target;
  return {};
}

}  // namespace game
