// Reads values in the save file encoding from a byte range.
//
// The reader never reads outside its range: every read checks what remains first, every
// length and count is checked against the remaining bytes before it is used, and nothing
// is allocated ahead for a count (dictionaries grow as their entries are decoded), so what
// a reader allocates is bounded by the size of its input. Every failure throws SaveError
// naming the byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "game/progress/ordered_dictionary.h"
#include "game/progress/save_error.h"

namespace game {

class SaveReader {
 public:
  // Reads data[begin, end). The bytes are not owned and must outlive the reader.
  explicit SaveReader(std::span<const uint8_t> data) : SaveReader(data, 0, data.size()) {}
  SaveReader(std::span<const uint8_t> data, size_t begin, size_t end);

  size_t position() const { return pos_; }
  size_t remaining() const { return end_ - pos_; }

  uint8_t ReadByte();
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  // An unsigned LEB128 number of at most 31 bits.
  uint32_t ReadLength();

  // Values: float, bool and std::string (declared below).
  template <class T>
  T Read();

  // A dictionary of string keys to string values, or to shared_ptr<R> values of a record
  // type R with a registered SaveType. A repeated key makes the data invalid.
  template <class V>
  OrderedDictionary<V> ReadDictionary() {
    OrderedDictionary<V> dict;
    const int32_t count = ReadDictionaryHeader();
    for (int32_t i = 0; i < count; ++i) {
      const size_t at = pos_;
      std::string key = Read<std::string>();
      V value;
      if constexpr (std::is_same_v<V, std::string>) {
        value = Read<std::string>();
      } else {
        using R = typename V::element_type;
        value = std::static_pointer_cast<R>(ReadRecord(typeid(R)));
      }
      if (!dict.Add(std::move(key), std::move(value)))
        Fail(SaveErrorKind::InvalidData, at, "repeated dictionary key");
    }
    return dict;
  }

  // Creates and reads a value of `type` through its registered SaveType.
  std::shared_ptr<void> ReadRecord(std::type_index type);

  [[noreturn]] void Fail(SaveErrorKind kind, size_t at, const std::string& what) const;

 private:
  // Reads the dictionary's two ignored bytes and its count; returns the count once it has
  // been checked against the remaining bytes (each entry takes at least two).
  int32_t ReadDictionaryHeader();
  void Need(size_t n) const;

  std::span<const uint8_t> data_;
  size_t pos_;
  size_t end_;
};

template <>
float SaveReader::Read<float>();
template <>
bool SaveReader::Read<bool>();
template <>
std::string SaveReader::Read<std::string>();

}  // namespace game
