/*
 * Save bytes pass through Base64 on their way to and from the preference store. Write and Remove
 * share Replace, which changes the store in memory, flushes, and undoes the change if the flush
 * fails; MoveAside follows the same pattern over two keys. Read and Exists leave the store
 * unchanged.
 */
#include "game/progress/preference_save_backend.h"

#include <chrono>
#include <ctime>

#include "engine/platform/base64.h"

namespace game {

using engine::Base64;

SaveBackend::ReadStatus PreferenceSaveBackend::Read(std::string_view key, std::vector<uint8_t>& bytes,
                                                    std::string& error) {
  std::optional<std::string> text = prefs().GetString(key);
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
  // Must be fetched before the change, since the store then holds only the new value. If it is
  // empty, undoing means deleting the key again.
  std::optional<std::string> old = prefs().GetString(key);
  if (value)
    prefs().SetString(key, std::move(*value));
  else
    prefs().DeleteKey(key);
  engine::FileResult r = prefs().Flush();
  if (r) return {};
  if (old)
    prefs().SetString(key, std::move(*old));
  else
    prefs().DeleteKey(key);
  return SaveResult::Failure(r.error);
}

SaveResult PreferenceSaveBackend::Write(std::string_view key, std::span<const uint8_t> bytes) {
  return Replace(key, Base64::Encode(bytes));
}

bool PreferenceSaveBackend::Exists(std::string_view key) {
  return prefs().HasKey(key);
}

SaveResult PreferenceSaveBackend::Remove(std::string_view key) {
  // Removing a key that is not there counts as success and costs no flush.
  if (!prefs().HasKey(key)) return {};
  return Replace(key, std::nullopt);
}

SaveResult PreferenceSaveBackend::MoveAside(std::string_view key, std::string* newKey) {
  std::optional<std::string> value = prefs().GetString(key);
  if (!value) return SaveResult::Failure("no preference \"" + std::string(key) + "\" to move aside");
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = std::string(key) + ".unreadable-" + stamp;
  std::string target = base;
  // The stamp counts whole seconds, so a second move within one second finds its name taken and
  // gets the ending "-2", then "-3".
  for (int n = 2; prefs().HasKey(target); ++n) target = base + "-" + std::to_string(n);
  prefs().SetString(target, std::move(*value));
  prefs().DeleteKey(key);
  // One flush covers both the copy and the deletion; on failure the value is taken back from
  // `target` because `value` was moved from.
  engine::FileResult r = prefs().Flush();
  if (!r) {
    prefs().SetString(key, *prefs().GetString(target));
    prefs().DeleteKey(target);
    return SaveResult::Failure(r.error);
  }
  if (newKey) *newKey = target;
  return {};
}

}  // namespace game
