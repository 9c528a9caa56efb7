/*
 * Keeps string pairs in a sorted map and carries them to and from one data folder file. The
 * accessors and Flush first go through EnsureLoaded, which reads and decodes the file once. An
 * unreadable file is moved aside and the map starts empty; if the move fails too, blocked_ holds
 * the reason and Flush returns it instead of writing. Reload resets this state, so the next use
 * reads the file again.
 */
#include "engine/platform/preference_store.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {

// The file: a header line, then per value "<key bytes> <value bytes>\n<key><value>\n".
constexpr std::string_view kHeader = "gravball preferences 1\n";

// Byte lengths come before the data, so keys and values may contain spaces or newlines without
// escaping. Key "vol" with value "10" gives the line "3 2" and then the line "vol10".
std::vector<uint8_t> Encode(const std::map<std::string, std::string, std::less<>>& values) {
  std::string out(kHeader);
  for (const auto& [k, v] : values) {
    out += std::to_string(k.size());
    out += ' ';
    out += std::to_string(v.size());
    out += '\n';
    out += k;
    out += v;
    out += '\n';
  }
  return std::vector<uint8_t>(out.begin(), out.end());
}

// Reads a decimal number ending with `end` at `pos`; false if there is none.
bool ReadNumber(std::string_view s, size_t& pos, char end, size_t& out) {
  size_t stop = s.find(end, pos);
  // At most nine digits keeps the number below 1,000,000,000, which fits a size_t of 32 bits.
  if (stop == std::string_view::npos || stop == pos || stop - pos > 9) return false;
  auto r = std::from_chars(s.data() + pos, s.data() + stop, out);
  // from_chars stops at the first character that is not a digit, so "12x" ends short of `stop` and
  // is refused.
  if (r.ec != std::errc() || r.ptr != s.data() + stop) return false;
  pos = stop + 1;
  return true;
}

bool Decode(std::string_view s, std::map<std::string, std::string, std::less<>>& values, std::string& error) {
  if (!s.starts_with(kHeader)) {
    error = "unknown header";
    return false;
  }
  size_t pos = kHeader.size();
  while (pos < s.size()) {
    size_t klen, vlen;
    if (!ReadNumber(s, pos, ' ', klen) || !ReadNumber(s, pos, '\n', vlen)) {
      error = "bad lengths at byte " + std::to_string(pos);
      return false;
    }
    // Each length is compared with the bytes still left, by subtraction, so no sum can wrap. The
    // order matters: the second test relies on klen fitting, and the third makes sure a byte is
    // there before it is read as the newline.
    if (klen > s.size() - pos || vlen > s.size() - pos - klen || s.size() - pos - klen - vlen < 1 ||
        s[pos + klen + vlen] != '\n') {
      error = "value runs past the end at byte " + std::to_string(pos);
      return false;
    }
    std::string key(s.substr(pos, klen));
    if (!values.emplace(key, std::string(s.substr(pos + klen, vlen))).second) {
      error = "repeated key \"" + key + "\"";
      return false;
    }
    pos += klen + vlen + 1;
  }
  return true;
}

}  // namespace

PreferenceStore& PreferenceStore::Instance() {
  return Platform::Current().preferences();
}

PreferenceStore::PreferenceStore(std::string fileName) : fileName_(std::move(fileName)) {}

void PreferenceStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a failed load is not tried again on every access.
  loaded_ = true;
  values_.clear();
  blocked_.clear();
  std::vector<uint8_t> bytes;
  std::string error;
  switch (DataFolder::ReadFile(fileName_, bytes, &error)) {
    case DataFolder::ReadStatus::Missing:
      return;
    case DataFolder::ReadStatus::Ok:
      if (Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), values_, error))
        return;
      // Decode may have stored some entries before it met the bad one; a half-read file must not
      // count as loaded.
      values_.clear();
      break;
    case DataFolder::ReadStatus::Failed:
      break;
  }
  std::string aside;
  FileResult moved = DataFolder::MoveAside(fileName_, "unreadable", &aside);
  if (moved) {
    Log::Warning("Preferences file " + fileName_ + " could not be read (" + error + "); kept as " + aside +
                 ", starting with no preferences");
  } else {
    blocked_ = "preferences file " + fileName_ + " could not be read (" + error + ") nor moved aside (" +
               moved.error + "); it is kept and not written over";
    Log::Warning("Preferences: " + blocked_);
  }
}

bool PreferenceStore::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PreferenceStore::SetString(std::string_view key, std::string value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

FileResult PreferenceStore::Flush() {
  // Without this, a flush before any other access would write an empty map over the saved values.
  EnsureLoaded();
  ++flushCount_;
  if (!blocked_.empty()) return FileResult::Failure(blocked_);
  std::vector<uint8_t> bytes = Encode(values_);
  return DataFolder::WriteFile(fileName_, bytes);
}

void PreferenceStore::Reload() {
  loaded_ = false;
  flushCount_ = 0;
  values_.clear();
  blocked_.clear();
}

}  // namespace engine
