// Quoting outside input in messages: a long token (a 10 MB key, a runaway line) is shown
// as a short prefix with its length, so that one bad value cannot make a message of
// megabytes.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

// Longer tokens than this are cut.
inline constexpr size_t kMaxQuotedBytes = 64;

// `s` in double quotes; when longer than kMaxQuotedBytes, its first 40 bytes (not cutting
// a UTF-8 sequence) and "...", then the length: "abcd..." (10000000 bytes).
inline std::string ShortQuote(std::string_view s) {
  // Built by appending to one string: GCC 12 at -O2 and above reports a false -Wrestrict
  // inside `const char* + std::string&&` when it inlines this into its callers.
  std::string out;
  out.reserve(std::min(s.size(), kMaxQuotedBytes) + 32);
  out += '"';
  if (s.size() <= kMaxQuotedBytes) {
    out.append(s);
    out += '"';
    return out;
  }
  size_t cut = 40;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  out.append(s.substr(0, cut));
  out += "...\" (";
  out += std::to_string(s.size());
  out += " bytes)";
  return out;
}

}  // namespace engine
