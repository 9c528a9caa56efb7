/*
 * Computes a kind id by turning a UTF-8 name into UTF-16 and hashing the 16-bit units. Both steps
 * decide the number, so a change to either one alters the ids that existing save files carry.
 */
#include "game/progress/kind_id.h"

namespace game {

uint32_t SuperFastHash(std::u16string_view words) {
  if (words.empty()) return 0;
  // The seed is the count of 16-bit words, not of bytes.
  uint32_t h = static_cast<uint32_t>(words.size());
  size_t i = 0;
  for (; i + 1 < words.size(); i += 2) {
    h += words[i];
    uint32_t t = (static_cast<uint32_t>(words[i + 1]) << 11) ^ h;
    h = (h << 16) ^ t;
    h += h >> 11;
  }
  // An odd count leaves one word, which has its own mixing step.
  if (i < words.size()) {
    h += words[i];
    h ^= h << 11;
    h += h >> 17;
  }
  h ^= h << 3;
  h += h >> 5;
  h ^= h << 4;
  h += h >> 17;
  h ^= h << 25;
  h += h >> 6;
  return h;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      len = 4;
    } else {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    // The length is tested before any continuation byte is read, so a sequence cut off at the end
    // never reads past the string.
    bool ok = i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are not characters.
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, the bytes C0 80 decode to 0, below the two-byte minimum 0x80, and are refused.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(u'\uFFFD');
      // Moves one byte only, so decoding resumes at the very next byte.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 becomes 0xF600 here, whose upper bits 0x3D and lower ten bits 0x200 give D83D
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

uint32_t KindIdOf(std::string_view name) {
  return SuperFastHash(Utf8ToUtf16(name));
}

}  // namespace game
