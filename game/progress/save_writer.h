// Writes values in the save file encoding into a growing byte buffer.
//
// Integers are little-endian; strings are the UTF-8 bytes after their byte count as an
// unsigned LEB128 number; dictionaries are two zero bytes, a 32-bit count and the entries
// in enumeration order. Every failure (a string or record that is none, a length beyond
// 32 bits) throws SaveError; the caller discards the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "game/progress/ordered_dictionary.h"
#include "game/progress/save_error.h"

namespace game {

class SaveWriter {
 public:
  void WriteByte(uint8_t b) { bytes_.push_back(b); }
  void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
  void WriteUInt32(uint32_t v);
  void WriteLength(size_t n);
  // Overwrites four bytes written earlier, at `pos`.
  void PatchInt32(size_t pos, int32_t v);

  void Write(float v);
  void Write(bool v);
  void Write(const std::string& s);
  // Fails (NoneValue) for a string that is none.
  void Write(const std::optional<std::string>& s);
  // Literals would otherwise convert to bool.
  void Write(const char*) = delete;

  void Write(const OrderedDictionary<std::string>& dict);
  // Values of record type R go through R's registered SaveType; a null value fails.
  template <class R>
  void Write(const OrderedDictionary<std::shared_ptr<R>>& dict) {
    WriteDictionaryHeader(dict.Count());
    for (const auto& e : dict) {
      Write(e.key);
      WriteRecord(typeid(R), e.value.get());
    }
  }

  // Writes `obj` (of type `type`, not null) through its registered SaveType.
  void WriteRecord(std::type_index type, const void* obj);

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void WriteDictionaryHeader(size_t count);
  std::vector<uint8_t> bytes_;
};

}  // namespace game
