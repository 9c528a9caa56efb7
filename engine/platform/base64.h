// Base64 text (the standard alphabet A-Z a-z 0-9 + /, padded with '=') of bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // The bytes of `text`, or nothing when it is not Base64: a length that is not a multiple
  // of four, a character outside the alphabet, or padding anywhere but at the end.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
