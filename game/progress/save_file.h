// The layout of a stored file: a list of tagged entries.
//
// An entry is: the entry mark 0x7E, the tag (a length-prefixed string), a signed 32-bit
// length (the bytes that follow it, up to and including the terminator), the header (the
// type mark 0xFF and the 32-bit kind id of the value), the value, and the terminator 0x7B.
// A 0x00 where an entry would start ends the list. Integers are little-endian.
//
// The header reader accepts what the layout allows and rejects, as unsupported, what the
// game never writes: encrypted entries, top-level collections and one-byte kind codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SaveType;

class SaveFile {
 public:
  static constexpr uint8_t kEntryMark = 0x7E;
  static constexpr uint8_t kEndOfList = 0x00;
  static constexpr uint8_t kTypeMark = 0xFF;
  static constexpr uint8_t kTerminator = 0x7B;
  static constexpr uint8_t kEncryptedAes = 0x7F;
  static constexpr uint8_t kEncryptedObfuscated = 0x79;
  static constexpr uint8_t kFirstCollectionKind = 0x51;
  static constexpr uint8_t kDictionaryKind = 0x52;
  static constexpr uint8_t kLastCollectionKind = 0x64;

  struct Entry {
    std::string tag;
    size_t begin = 0;      // offset of the entry mark
    size_t bodyBegin = 0;  // offset just after the length field
    size_t end = 0;        // one past the entry's last byte (bodyBegin + length)
  };

  // One entry holding `*value`, which must be of `type`'s type. Throws SaveError (for
  // example for a string that is none); then nothing has been produced.
  static std::vector<uint8_t> EncodeEntry(std::string_view tag, const SaveType& type, const void* value);

  // Every entry of `data` in order, up to the end of the data or an end-of-list byte.
  // Throws SaveError (InvalidData) where the list does not follow the layout.
  static std::vector<Entry> ListEntries(std::span<const uint8_t> data);

  // The first entry whose tag is `tag`; entries after it are not looked at. Throws
  // SaveError for an invalid list before that entry.
  static std::optional<Entry> FindEntry(std::span<const uint8_t> data, std::string_view tag);

  // Reads the header of `entry`, checks its kind id against `type`'s and decodes the value
  // as a new object of `type`'s type. Reads only inside the entry. Throws SaveError.
  static std::shared_ptr<void> DecodeEntry(std::span<const uint8_t> data, const Entry& entry,
                                           const SaveType& type);

 private:
  // Reads the entry starting at `pos` (at its mark); returns false at the end of the list.
  static bool NextEntry(std::span<const uint8_t> data, size_t& pos, Entry& out);
};

}  // namespace game
