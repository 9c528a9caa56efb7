// Test helper: byte strings written as hexadecimal text, and the worked examples of the
// save file layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gbtest {

// "7E 00 0A" -> {0x7E, 0x00, 0x0A}; spaces are ignored.
inline std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> out;
  int hi = -1;
  for (char c : text) {
    int v = (c >= '0' && c <= '9')   ? c - '0'
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                     : -1;
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<uint8_t>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

inline std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::vector<uint8_t> Bytes(std::string_view s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// "musicVolume" holding 0.9.
inline std::vector<uint8_t> WorkedFloat() {
  return Hex("7E 00 0A 00 00 00 FF 6B D7 3E 6E 66 66 66 3F 7B");
}
// "buttonIcons" holding true.
inline std::vector<uint8_t> WorkedBool() {
  return Hex("7E 00 07 00 00 00 FF 9C 7C 4D AD 01 7B");
}
// One level "G-1" (12.5 s, unlocked, collectable "abc"), last hub "GreenOverWorld".
inline std::vector<uint8_t> WorkedRecord() {
  return Concat(Concat(Hex("7E 00 36 00 00 00 FF 8E FC 29 F3"
                           "00 00 01 00 00 00"
                           "03 47 2D 31"
                           "03 47 2D 31 00 00 48 41 01 00 00 01 00 00 00 03 61 62 63 03 61 62 63"
                           "0E"),
                       Bytes("GreenOverWorld")),
                Hex("7B"));
}
// No levels, last hub "GreenOverWorld".
inline std::vector<uint8_t> WorkedEmptyRecord() {
  return Concat(Concat(Hex("7E 00 1B 00 00 00 FF 8E FC 29 F3 00 00 00 00 00 00 0E"), Bytes("GreenOverWorld")),
                Hex("7B"));
}

}  // namespace gbtest
