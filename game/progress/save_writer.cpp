/*
 * Appends each value to one byte vector, so the order of calls is the order of bytes. Strings and
 * dictionaries are built from the integer and length helpers, while a record is looked up in the
 * type registry and its serialiser calls back into this same writer. Nothing is rolled back on a
 * throw, so the vector may then end in half a value.
 */
#include "game/progress/save_writer.h"

#include <cstring>

#include "game/progress/save_type.h"
#include "game/progress/save_type_registry.h"

namespace game {

namespace {
constexpr size_t kMaxLength = 0x7FFFFFFF;
}

void SaveWriter::WriteUInt32(uint32_t v) {
  bytes_.push_back(static_cast<uint8_t>(v));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
  bytes_.push_back(static_cast<uint8_t>(v >> 16));
  bytes_.push_back(static_cast<uint8_t>(v >> 24));
}

void SaveWriter::PatchInt32(size_t pos, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  // The checked at() means a patch cannot grow the buffer: a position without four written bytes
  // after it throws std::out_of_range.
  for (int i = 0; i < 4; ++i) bytes_.at(pos + i) = static_cast<uint8_t>(u >> (8 * i));
}

void SaveWriter::WriteLength(size_t n) {
  if (n > kMaxLength) throw SaveError(SaveErrorKind::TooLarge, "string longer than 2^31-1 bytes");
  // The loop tests at the end so that zero still writes one byte. A length of 300 writes 0xAC (low
  // seven bits 0x2C plus the continuation bit), then 0x02.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    bytes_.push_back(b);
  } while (n);
}

void SaveWriter::Write(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteUInt32(bits);
}

void SaveWriter::Write(bool v) {
  bytes_.push_back(v ? 1 : 0);
}

void SaveWriter::Write(const std::string& s) {
  WriteLength(s.size());
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void SaveWriter::Write(const std::optional<std::string>& s) {
  if (!s) throw SaveError(SaveErrorKind::NoneValue, "a string that is none cannot be written");
  Write(*s);
}

void SaveWriter::WriteDictionaryHeader(size_t count) {
  if (count > kMaxLength)
    throw SaveError(SaveErrorKind::TooLarge, "dictionary with more than 2^31-1 entries");
  bytes_.push_back(0);
  bytes_.push_back(0);
  WriteInt32(static_cast<int32_t>(count));
}

void SaveWriter::Write(const OrderedDictionary<std::string>& dict) {
  WriteDictionaryHeader(dict.Count());
  for (const auto& e : dict) {
    Write(e.key);
    Write(e.value);
  }
}

void SaveWriter::WriteRecord(std::type_index type, const void* obj) {
  if (!obj) throw SaveError(SaveErrorKind::NoneValue, "a record that is none cannot be written");
  const SaveType* t = SaveTypeRegistry::Instance().Find(type);
  if (!t) throw SaveError(SaveErrorKind::NoSerializer, std::string("no serialiser for ") + type.name());
  t->Write(obj, *this);
}

}  // namespace game
