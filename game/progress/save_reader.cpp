/*
 * Decodes values from a bounded range of bytes, moving one shared position forward. The larger
 * reads are built from the smaller ones: strings start with ReadLength, dictionaries with
 * ReadDictionaryHeader, and records go through the SaveType registered for them, which reads on
 * from the same position and within the same end. Failures leave through Fail as a SaveError, so a
 * value is returned only when it was read whole.
 */
#include "game/progress/save_reader.h"

#include <cstring>

#include "game/progress/save_type.h"
#include "game/progress/save_type_registry.h"

namespace game {

SaveReader::SaveReader(std::span<const uint8_t> data, size_t begin, size_t end)
    : data_(data), pos_(begin), end_(end) {
  // The end is clamped before the start is compared with it; this keeps pos_ <= end_, without
  // which the unsigned subtraction in remaining() would wrap to a huge number.
  if (end_ > data_.size()) end_ = data_.size();
  if (pos_ > end_) pos_ = end_;
}

void SaveReader::Fail(SaveErrorKind kind, size_t at, const std::string& what) const {
  throw SaveError(kind, what + " at byte " + std::to_string(at));
}

void SaveReader::Need(size_t n) const {
  if (n > remaining()) Fail(SaveErrorKind::InvalidData, pos_, "data ends early");
}

uint8_t SaveReader::ReadByte() {
  Need(1);
  return data_[pos_++];
}

uint32_t SaveReader::ReadUInt32() {
  Need(4);
  // Put together byte by byte, so the result does not depend on the machine's byte order: 2C 01 00
  // 00 gives 300.
  uint32_t v = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
               (static_cast<uint32_t>(data_[pos_ + 2]) << 16) |
               (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
  pos_ += 4;
  return v;
}

int32_t SaveReader::ReadInt32() {
  return static_cast<int32_t>(ReadUInt32());
}

uint32_t SaveReader::ReadLength() {
  const size_t at = pos_;
  uint64_t value = 0;
  // Seven bits come from each byte, lowest first, and a set top bit means another follows: AC 02
  // gives 0x2C + (2 << 7) = 300. Five bytes can carry 35 bits, so the sum is kept in 64 bits and
  // range-checked at the last byte.
  for (int shift = 0; shift < 35; shift += 7) {
    uint8_t b = ReadByte();
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) {
      if (value > 0x7FFFFFFF) Fail(SaveErrorKind::InvalidData, at, "length out of range");
      return static_cast<uint32_t>(value);
    }
  }
  Fail(SaveErrorKind::InvalidData, at, "length longer than five bytes");
}

template <>
float SaveReader::Read<float>() {
  uint32_t bits = ReadUInt32();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

template <>
bool SaveReader::Read<bool>() {
  return ReadByte() != 0;
}

namespace {

// Strict UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsUtf8(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 130 to 8364, which is
      // U+20AC.
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 passes the tests above but
    // yields 0, which is below 0x800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

}  // namespace

template <>
std::string SaveReader::Read<std::string>() {
  const size_t at = pos_;
  uint32_t n = ReadLength();
  if (n > remaining()) Fail(SaveErrorKind::InvalidData, at, "string longer than the data left");
  // Every string is written as UTF-8: anything else is damage (a flipped bit), and taking it
  // would write it back and part a level's key from its id.
  if (!IsUtf8(data_.data() + pos_, n)) Fail(SaveErrorKind::InvalidData, at, "string is not valid UTF-8");
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return s;
}

int32_t SaveReader::ReadDictionaryHeader() {
  const size_t at = pos_;
  ReadByte();
  ReadByte();
  int32_t count = ReadInt32();
  if (count < 0) Fail(SaveErrorKind::InvalidData, at, "negative dictionary count");
  // Nine bytes left allow at most four entries, so a damaged count is refused before the caller
  // starts its loop.
  if (static_cast<uint64_t>(count) > remaining() / 2)
    Fail(SaveErrorKind::InvalidData, at, "dictionary count larger than the data left");
  return count;
}

std::shared_ptr<void> SaveReader::ReadRecord(std::type_index type) {
  const SaveType* t = SaveTypeRegistry::Instance().Find(type);
  if (!t) Fail(SaveErrorKind::NoSerializer, pos_, std::string("no serialiser for ") + type.name());
  return t->Read(*this);
}

}  // namespace game
