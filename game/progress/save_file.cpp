/*
 * Builds and walks the tagged entries of a stored file. EncodeEntry makes one entry in memory.
 * ListEntries and FindEntry step through existing bytes with NextEntry, which uses the stored
 * length to jump over a value without decoding it. DecodeEntry then needs the same data the Entry
 * was found in, because an Entry holds offsets and not the value's bytes.
 */
#include "game/progress/save_file.h"

#include <limits>

#include "game/progress/save_error.h"
#include "game/progress/save_reader.h"
#include "game/progress/save_type.h"
#include "game/progress/save_writer.h"

namespace game {

namespace {
std::string Hex(uint32_t v) {
  static const char* digits = "0123456789ABCDEF";
  std::string s(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) s[i] = digits[v & 0xF];
  return s;
}
}  // namespace

std::vector<uint8_t> SaveFile::EncodeEntry(std::string_view tag, const SaveType& type, const void* value) {
  SaveWriter w;
  w.WriteByte(kEntryMark);
  w.Write(std::string(tag));
  // The length is known only after the value is written, so a zero holds its place until
  // PatchInt32 below. It counts from just after its own four bytes: a 4-byte value gives 1 (type
  // mark) + 4 (kind id) + 4 + 1 (terminator) = 10.
  const size_t lengthAt = w.size();
  w.WriteInt32(0);
  w.WriteByte(kTypeMark);
  w.WriteUInt32(type.kindId());
  type.Write(value, w);
  w.WriteByte(kTerminator);
  const size_t length = w.size() - (lengthAt + 4);
  if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw SaveError(SaveErrorKind::TooLarge, "entry longer than 2^31-1 bytes");
  w.PatchInt32(lengthAt, static_cast<int32_t>(length));
  return w.Take();
}

bool SaveFile::NextEntry(std::span<const uint8_t> data, size_t& pos, Entry& out) {
  if (pos >= data.size()) return false;
  SaveReader r(data, pos, data.size());
  const uint8_t mark = r.ReadByte();
  if (mark == kEndOfList) return false;
  if (mark != kEntryMark) r.Fail(SaveErrorKind::InvalidData, pos, "not the start of an entry");
  out.begin = pos;
  out.tag = r.Read<std::string>();
  const size_t lengthAt = r.position();
  const int32_t length = r.ReadInt32();
  if (length < 0 || static_cast<size_t>(length) > r.remaining())
    r.Fail(SaveErrorKind::InvalidData, lengthAt, "entry length beyond the end of the data");
  out.bodyBegin = r.position();
  out.end = out.bodyBegin + static_cast<size_t>(length);
  // Every entry found moves `pos` forward by at least its mark, so the loops over NextEntry come
  // to an end.
  pos = out.end;
  return true;
}

std::vector<SaveFile::Entry> SaveFile::ListEntries(std::span<const uint8_t> data) {
  std::vector<Entry> entries;
  size_t pos = 0;
  Entry e;
  while (NextEntry(data, pos, e)) entries.push_back(e);
  return entries;
}

std::optional<SaveFile::Entry> SaveFile::FindEntry(std::span<const uint8_t> data, std::string_view tag) {
  size_t pos = 0;
  Entry e;
  while (NextEntry(data, pos, e))
    if (e.tag == tag) return e;
  return std::nullopt;
}

std::shared_ptr<void> SaveFile::DecodeEntry(std::span<const uint8_t> data, const Entry& entry,
                                            const SaveType& type) {
  SaveReader r(data, entry.bodyBegin, entry.end);
  bool collection = false;
  for (;;) {
    const size_t at = r.position();
    const uint8_t b = r.ReadByte();
    // The type mark, the terminator and the encryption marks all lie above kLastCollectionKind, so
    // they must be tested before the range check below, which would call them invalid. A header
    // without a type mark ends in ReadByte throwing at the entry's end.
    if (b == kTypeMark) break;
    if (b == kTerminator) continue;
    if (b == kEncryptedAes || b == kEncryptedObfuscated)
      r.Fail(SaveErrorKind::Unsupported, at, "encrypted entries are not supported");
    if (b >= kFirstCollectionKind && b <= kLastCollectionKind) {
      collection = true;
      // A dictionary header also carries its key kind, a type mark and a 4-byte id. Both are
      // skipped here, or the loop would take the key's type mark for the value's.
      if (b == kDictionaryKind) {
        if (r.ReadByte() != kTypeMark)
          r.Fail(SaveErrorKind::InvalidData, at + 1, "dictionary key kind without type mark");
        r.ReadUInt32();
      }
      continue;
    }
    if (b > kLastCollectionKind) r.Fail(SaveErrorKind::InvalidData, at, "invalid header byte");
    r.Fail(SaveErrorKind::Unsupported, at, "one-byte kind codes are not supported");
  }
  const size_t idAt = r.position();
  const uint32_t kind = r.ReadUInt32();
  if (collection)
    r.Fail(SaveErrorKind::Unsupported, idAt, "collections at the top of an entry are not supported");
  // Checked before any of the value is read, since the result is a void pointer that the caller
  // casts to the type it asked for.
  if (kind != type.kindId())
    r.Fail(SaveErrorKind::KindMismatch, idAt,
           "kind mismatch: the entry holds kind " + Hex(kind) + ", not " + type.name() + " (" +
               Hex(type.kindId()) + ")");
  return type.Read(r);
}

}  // namespace game
