// Kind ids: the 32-bit numbers that name the kind of a stored value in a save file.
//
// A kind id is the SuperFastHash of the kind's name taken over its UTF-16 code units (one
// code unit is one 16-bit word). The ids are part of the file layout: changing a kind's
// name changes its id and makes older files unreadable as that kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// SuperFastHash over 16-bit words; 0 for an empty input.
uint32_t SuperFastHash(std::u16string_view words);

// The UTF-16 form of a UTF-8 name (characters beyond U+FFFF become surrogate pairs).
// Bytes that are not valid UTF-8 each become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// The kind id of the kind named `name` (UTF-8).
uint32_t KindIdOf(std::string_view name);

}  // namespace game
