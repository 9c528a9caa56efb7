// Quoting outside input in messages: a long token (a 10 MB key, a runaway line) is shown
// as a short prefix with its length, so that one bad value cannot make a message of
// megabytes.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Longer tokens than this are cut.
inline constexpr size_t kMaxQuotedBytes = 64;

// `s` in double quotes; when longer than kMaxQuotedBytes, its first 40 bytes (not cutting
// a UTF-8 sequence) and "...", then the length: "abcd..." (10000000 bytes).
inline std::string ShortQuote(std::string_view s) {
  if (s.size() <= kMaxQuotedBytes) return "\"" + std::string(s) + "\"";
  size_t cut = 40;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(s.substr(0, cut)) + "...\" (" + std::to_string(s.size()) + " bytes)";
}

}  // namespace engine
