// The entry layout and the value encodings, byte for byte, without storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/progress/game_save.h"
#include "game/progress/kind_id.h"
#include "game/progress/save_error.h"
#include "game/progress/save_file.h"
#include "game/progress/save_reader.h"
#include "game/progress/save_type_registry.h"
#include "game/progress/save_writer.h"
#include "save_test_bytes.h"

namespace game {
namespace {

using gbtest::Bytes;
using gbtest::Concat;
using gbtest::Hex;

// Find's result is dereferenced directly, so this is only for registered types; the tests use it
// with float, bool, GameSave and LevelStats.
const SaveType& TypeOf(std::type_index t) {
  return *SaveTypeRegistry::Instance().Find(t);
}

// The registry type and the value pointer both come from T, so the untyped pointer handed to
// EncodeEntry cannot disagree with the type beside it. The tag is empty, which is what Decode
// looks for.
template <class T>
std::vector<uint8_t> Encode(const T& v) {
  return SaveFile::EncodeEntry("", TypeOf(typeid(T)), &v);
}

// Decodes the first untagged entry of `data` as a T.
template <class T>
std::shared_ptr<T> Decode(const std::vector<uint8_t>& data) {
  auto e = SaveFile::FindEntry(data, "");
  // Data cut to zero bytes is a valid list without entries, so FindEntry finds nothing and does
  // not throw. This turns that case into a SaveError too, which the truncation test relies on at n
  // = 0.
  if (!e) throw SaveError(SaveErrorKind::InvalidData, "no entry");
  return std::static_pointer_cast<T>(SaveFile::DecodeEntry(data, *e, TypeOf(typeid(T))));
}

GameSave WorkedRecordValue() {
  GameSave s;
  auto g1 = std::make_shared<LevelStats>("G-1");
  g1->bestTime = 12.5f;
  g1->isUnlocked = true;
  g1->levelCollectables.Add("abc", "abc");
  s.levelStats.Add("G-1", g1);
  s.lastOverWorld = "GreenOverWorld";
  return s;
}

TEST(SaveFile, WorkedExamplesEncodeExactly) {
  GameSave empty;
  empty.lastOverWorld = "GreenOverWorld";
  EXPECT_EQ(Encode(0.9f), gbtest::WorkedFloat());
  EXPECT_EQ(Encode(true), gbtest::WorkedBool());
  EXPECT_EQ(Encode(WorkedRecordValue()), gbtest::WorkedRecord());
  // 17 bytes come before the first level: entry mark, tag length, 4 of entry length, type mark, 4
  // of kind id, 2 more and 4 of level count. The level takes 4 for its key, 4 for its id, 11 up to
  // and including its collectable count, and 8 for "abc" as key and value. The hub name takes 15
  // and the terminator 1: 17 + 27 + 15 + 1 = 60.
  EXPECT_EQ(gbtest::WorkedRecord().size(), 60u);
  EXPECT_EQ(Encode(empty), gbtest::WorkedEmptyRecord());
  // The same layout without the level's 27 bytes: 17 + 15 + 1.
  EXPECT_EQ(gbtest::WorkedEmptyRecord().size(), 33u);
}

// Decodes fixed bytes and not the output of Encode, so an error made alike in the writer and the
// reader cannot cancel out.
TEST(SaveFile, WorkedExamplesDecode) {
  EXPECT_EQ(*Decode<float>(gbtest::WorkedFloat()), 0.9f);
  EXPECT_TRUE(*Decode<bool>(gbtest::WorkedBool()));
  auto s = Decode<GameSave>(gbtest::WorkedRecord());
  ASSERT_EQ(s->levelStats.Count(), 1u);
  // Find gives a pointer to the stored shared pointer, hence the two dereferences; the count check
  // above keeps an empty dictionary from getting this far.
  const LevelStats& g1 = **s->levelStats.Find("G-1");
  EXPECT_EQ(g1.id, "G-1");
  EXPECT_EQ(g1.bestTime, 12.5f);
  EXPECT_TRUE(g1.isUnlocked);
  ASSERT_EQ(g1.levelCollectables.Count(), 1u);
  EXPECT_EQ(*g1.levelCollectables.Find("abc"), "abc");
  EXPECT_EQ(s->lastOverWorld, "GreenOverWorld");
}

// These ids are written into every entry, low byte first: 0xF329FC8E for GameSave appears in the
// data as 8E FC 29 F3. If a hashed name or the hash changed, entries already stored would no
// longer match their type.
TEST(KindId, NamesHashAsInTheLayout) {
  EXPECT_EQ(KindIdOf("GameSave"), 0xF329FC8Eu);
  EXPECT_EQ(KindIdOf("LevelStats"), 0x3C6CFA46u);
  EXPECT_EQ(KindIdOf("abc"), 0x7AAF7D48u);
  EXPECT_EQ(KindIdOf(""), 0u);
  EXPECT_EQ(TypeOf(typeid(float)).kindId(), 0x6E3ED76Bu);
  EXPECT_EQ(TypeOf(typeid(bool)).kindId(), 0xAD4D7C9Cu);
  EXPECT_EQ(TypeOf(typeid(GameSave)).kindId(), 0xF329FC8Eu);
  EXPECT_EQ(TypeOf(typeid(LevelStats)).kindId(), 0x3C6CFA46u);
}

TEST(KindId, HashesUtf16CodeUnits) {
  // One code unit per character up to U+FFFF, a surrogate pair beyond: "é" is one word
  // (not its two UTF-8 bytes), the emoji two words.
  EXPECT_EQ(KindIdOf("\xC3\xA9t\xC3\xA9"), SuperFastHash(u"\u00E9t\u00E9"));
  // The emoji is U+1F600. Less 0x10000 that leaves 0xF600, whose upper ten bits 0x3D give 0xD83D
  // and whose lower ten bits 0x200 give 0xDE00.
  EXPECT_EQ(KindIdOf("a\xF0\x9F\x98\x80"),
            SuperFastHash(std::u16string{u'a', char16_t(0xD83D), char16_t(0xDE00)}));
  EXPECT_NE(KindIdOf("\xC3\xA9"), SuperFastHash(std::u16string{char16_t(0xC3), char16_t(0xA9)}));
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");  // truncated sequence
}

// Seven bits go into each byte, lowest first, with the top bit set while more follow. 300 is 2 *
// 128 + 44, so the first byte is 0x2C with the top bit set, AC, and the second is 02. 127 and 128
// lie on either side of the step to two bytes.
TEST(SaveWriter, StringLengthIsLeb128ByteCount) {
  struct Case {
    size_t length;
    std::vector<uint8_t> prefix;
  } cases[] = {
      {0, Hex("00")}, {127, Hex("7F")}, {128, Hex("80 01")}, {300, Hex("AC 02")}, {16384, Hex("80 80 01")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SaveWriter w;
    w.Write(std::string(c.length, 'x'));
    // Checked first so that the slice taken for the prefix stays inside the buffer.
    ASSERT_EQ(w.size(), c.prefix.size() + c.length);
    EXPECT_EQ(std::vector<uint8_t>(w.bytes().begin(), w.bytes().begin() + c.prefix.size()), c.prefix);
    SaveReader r(w.bytes());
    EXPECT_EQ(r.Read<std::string>(), std::string(c.length, 'x'));
    EXPECT_EQ(r.remaining(), 0u);
  }
}

TEST(SaveFile, NonAsciiIdsAreUtf8AndCountedInBytes) {
  GameSave s;
  const std::string id = "Gr\xC3\xBCn-1";   // "Grün-1": 6 characters, 7 bytes
  const std::string star = "\xE6\x98\x9F";  // one character, 3 bytes
  auto level = std::make_shared<LevelStats>(id);
  level->levelCollectables.Add(star, star);
  s.levelStats.Add(id, level);
  s.lastOverWorld = "GreenOverWorld";
  std::vector<uint8_t> bytes = Encode(s);
  const std::vector<uint8_t> expectedLevel =
      Concat(Concat(Concat(Concat(Hex("07"), Bytes(id)), Concat(Hex("07"), Bytes(id))),
                    Hex("00 00 00 00 00 00 00 01 00 00 00")),
             Concat(Concat(Hex("03"), Bytes(star)), Concat(Hex("03"), Bytes(star))));
  // The first level starts at offset 17, after the entry header, two bytes and the level count.
  // The id appears twice, as dictionary key and as the level's own field, each time with length 07
  // although it has six characters.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 17, bytes.begin() + 17 + expectedLevel.size()),
            expectedLevel);
  auto back = Decode<GameSave>(bytes);
  ASSERT_NE(back->levelStats.Find(id), nullptr);
  EXPECT_TRUE((*back->levelStats.Find(id))->levelCollectables.ContainsKey(star));
}

TEST(SaveFile, RecordWithNoneHubCannotBeWritten) {
  GameSave s = WorkedRecordValue();
  s.lastOverWorld.reset();
  try {
    Encode(s);
    FAIL() << "encoded a record whose lastOverWorld is none";
  } catch (const SaveError& e) {
    EXPECT_EQ(e.kind(), SaveErrorKind::NoneValue);
  }
  // Starts again from a complete record, so the null level is the only thing left that can make
  // Encode throw.
  s = WorkedRecordValue();
  s.levelStats.Add("broken", nullptr);
  EXPECT_THROW(Encode(s), SaveError);
}

TEST(SaveFile, EveryTruncationFailsCleanly) {
  const std::vector<uint8_t> full = gbtest::WorkedRecord();
  // Every cut either ends inside the entry's first fields or leaves its length pointing
  // past the end: each must fail with a SaveError, none may read out of range.
  for (size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    EXPECT_THROW(Decode<GameSave>(cut), SaveError);
  }
}

TEST(SaveFile, KindMismatchFails) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    std::type_index asked;
  } cases[] = {{"float as bool", gbtest::WorkedFloat(), typeid(bool)},
               {"bool as GameSave", gbtest::WorkedBool(), typeid(GameSave)},
               {"GameSave as float", gbtest::WorkedRecord(), typeid(float)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Finding an entry depends on its tag alone and succeeds whatever kind it holds; the kind is
    // compared only in DecodeEntry.
    auto e = SaveFile::FindEntry(c.data, "");
    ASSERT_TRUE(e);
    try {
      SaveFile::DecodeEntry(c.data, *e, TypeOf(c.asked));
      ADD_FAILURE() << "decoded";
    } catch (const SaveError& err) {
      EXPECT_EQ(err.kind(), SaveErrorKind::KindMismatch) << err.what();
    }
  }
}

// 7E opens an entry and 00 ends the list, after which nothing more is looked at. An invalid byte
// after a good entry fails the whole walk. In "length past the end" the entry claims 8 bytes while
// 7 follow; the five-byte tag length carries 35 bits, more than the 31 allowed.
TEST(SaveFile, EntryListMarks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    bool valid;  // the entry list can be walked
    size_t entries;
  } cases[] = {
      {"empty data", {}, true, 0},
      {"end of list", Hex("00"), true, 0},
      {"end of list then garbage", Concat(Hex("00 55 66"), gbtest::WorkedBool()), true, 0},
      {"entry then end of list", Concat(gbtest::WorkedBool(), Hex("00 FF")), true, 1},
      {"bad first byte", Concat(Hex("7D"), gbtest::WorkedBool()), false, 0},
      {"type mark first", Hex("FF 00"), false, 0},
      {"bad byte after an entry", Concat(gbtest::WorkedBool(), Hex("7F")), false, 0},
      {"negative length", Hex("7E 00 FF FF FF FF FF"), false, 0},
      {"length past the end", Hex("7E 00 08 00 00 00 FF 9C 7C 4D AD 01 7B"), false, 0},
      {"tag length past the end", Hex("7E 05 41 42"), false, 0},
      {"tag length over 31 bits", Hex("7E FF FF FF FF 7F"), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.valid) {
      EXPECT_EQ(SaveFile::ListEntries(c.data).size(), c.entries);
    } else {
      try {
        SaveFile::ListEntries(c.data);
        ADD_FAILURE() << "walked an invalid list";
      } catch (const SaveError& e) {
        EXPECT_EQ(e.kind(), SaveErrorKind::InvalidData);
      }
    }
  }
}

TEST(SaveFile, HeaderBytes) {
  // Entries of a bool with the given header bytes before the value byte 01.
  auto entry = [](std::vector<uint8_t> header, bool withValue) {
    // The value byte and the terminator are left out for rows that test an entry ending inside or
    // right after its header.
    std::vector<uint8_t> body = withValue ? Concat(std::move(header), Hex("01 7B")) : header;
    std::vector<uint8_t> e = Hex("7E 00");
    int32_t n = static_cast<int32_t>(body.size());
    // The length is stored low byte first and counts everything after itself. For the plain row
    // that is 5 header bytes plus 2, so 07 00 00 00.
    for (int i = 0; i < 4; ++i) e.push_back(static_cast<uint8_t>(n >> (8 * i)));
    return Concat(e, body);
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> header;
    // Empty means the entry has to decode to true.
    std::optional<SaveErrorKind> failure;
    bool withValue = true;  // else the entry ends after the header bytes
  } cases[] = {
      {"plain", Hex("FF 9C 7C 4D AD"), std::nullopt},
      {"terminator bytes are skipped", Hex("7B 7B FF 9C 7C 4D AD"), std::nullopt},
      {"aes", Hex("7F FF 9C 7C 4D AD"), SaveErrorKind::Unsupported},
      {"obfuscated", Hex("79 FF 9C 7C 4D AD"), SaveErrorKind::Unsupported},
      {"top-level list", Hex("53 FF 9C 7C 4D AD"), SaveErrorKind::Unsupported},
      {"top-level dictionary", Hex("52 FF 6B D7 3E 6E FF 9C 7C 4D AD"), SaveErrorKind::Unsupported},
      {"dictionary key kind without mark", Hex("52 00 6B D7 3E 6E FF 9C 7C 4D AD"),
       SaveErrorKind::InvalidData},
      {"byte 0x65", Hex("65 FF 9C 7C 4D AD"), SaveErrorKind::InvalidData},
      {"byte 0xFE", Hex("FE FF 9C 7C 4D AD"), SaveErrorKind::InvalidData},
      {"one-byte kind code", Hex("10 FF 9C 7C 4D AD"), SaveErrorKind::Unsupported},
      {"no type mark before the end", Hex("7B 7B"), SaveErrorKind::InvalidData, false},
      {"kind id cut short", Hex("FF 9C 7C"), SaveErrorKind::InvalidData, false},
      {"value missing", Hex("FF 9C 7C 4D AD"), SaveErrorKind::InvalidData, false},
  };
  // The rows keep two failures apart: Unsupported for marks the decoder recognises but does not
  // read, InvalidData for bytes that have no place there or for an entry that ends too soon.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> data = entry(c.header, c.withValue);
    if (!c.failure) {
      EXPECT_TRUE(*Decode<bool>(data));
      continue;
    }
    try {
      Decode<bool>(data);
      ADD_FAILURE() << "decoded";
    } catch (const SaveError& e) {
      EXPECT_EQ(e.kind(), *c.failure) << e.what();
    }
  }
}

TEST(SaveReader, ReadsStayInsideTheirRange) {
  // A bool whose value byte lies after the entry's declared end: the decoder stops at the
  // entry's end even though the file goes on.
  std::vector<uint8_t> data = Hex("7E 00 05 00 00 00 FF 9C 7C 4D AD 01 7B");
  EXPECT_THROW(Decode<bool>(data), SaveError);
  // Non-zero bytes read as true.
  EXPECT_TRUE(*Decode<bool>(Hex("7E 00 07 00 00 00 FF 9C 7C 4D AD 80 7B")));
}

TEST(SaveReader, HugeCountsFailWithoutAllocating) {
  // A record claiming 2^31-1 levels, or a level claiming as many collectables, in a few
  // bytes: rejected on the count check rather than by running out of data (or memory).
  std::vector<uint8_t> levels =
      Concat(Hex("7E 00 10 00 00 00 FF 8E FC 29 F3 00 00 FF FF FF 7F"), Hex("03 47 2D 31 7B"));
  // The entry length 1B is the true 27 bytes, as 10 is the true 16 in the data above, so the count
  // is the only false field and the entry list itself can be walked.
  std::vector<uint8_t> collectables = Hex(
      "7E 00 1B 00 00 00 FF 8E FC 29 F3 00 00 01 00 00 00 01 41 01 41 00 00 00 00 00 00 00 FF FF FF 7F 7B");
  for (const auto& data : {levels, collectables}) {
    try {
      Decode<GameSave>(data);
      ADD_FAILURE() << "decoded";
    } catch (const SaveError& e) {
      // The message is compared because running out of data would raise a SaveError as well, and
      // the test has to show that the count check came first.
      EXPECT_NE(std::string(e.what()).find("count larger than the data left"), std::string::npos) << e.what();
    }
  }
}

// The refused rows are, in order: a lead byte without its continuation, a lone continuation byte,
// two overlong forms of "/", the surrogate U+D800, a value above U+10FFFF, a sequence cut short,
// and a byte that UTF-8 never uses.
TEST(SaveReader, StringsMustBeUtf8) {
  struct Case {
    const char* hex;  // the string's bytes
    bool valid;
  } cases[] = {
      {"47 2D 31", true},  {"C3 A9", true},        {"E2 82 AC", true}, {"F0 9F 98 80", true},
      {"C7 2D 31", false}, {"80", false},          {"C0 AF", false},   {"E0 80 AF", false},
      {"ED A0 80", false}, {"F4 90 80 80", false}, {"E2 82", false},   {"FF", false},
  };
  for (const Case& c : cases) {
    SaveWriter w;
    std::vector<uint8_t> body = Hex(c.hex);
    // The writer has to take these bytes as they are, since the check under test belongs to the
    // reader.
    w.Write(std::string(body.begin(), body.end()));
    SaveReader r(w.bytes());
    if (c.valid) {
      EXPECT_EQ(r.Read<std::string>(), std::string(body.begin(), body.end())) << c.hex;
    } else {
      try {
        r.Read<std::string>();
        ADD_FAILURE() << c.hex << " read";
      } catch (const SaveError& e) {
        EXPECT_NE(std::string(e.what()).find("not valid UTF-8"), std::string::npos) << e.what();
      }
    }
  }
}

TEST(SaveReader, RepeatedDictionaryKeyIsInvalid) {
  GameSave s;
  // A hub name without a "y", because it is written after the collectables and the backward search
  // below must stop at the collectable's value.
  s.lastOverWorld = "h";
  auto a = std::make_shared<LevelStats>("a");
  a->levelCollectables.Add("x", "x");
  a->levelCollectables.Add("y", "y");
  s.levelStats.Add("a", a);
  std::vector<uint8_t> bytes = Encode(s);
  // The collectables end "01 x 01 x 01 y 01 y": turn the key "y" into a second "x".
  auto lastY = std::find(bytes.rbegin(), bytes.rend(), uint8_t('y'));
  *(lastY + 2) = 'x';
  // The last "y" found is the value; two bytes before it, past the length byte, is the key. Both
  // keys are now "x", and lengths and counts are still correct, so only the repeated key can fail.
  EXPECT_THROW(Decode<GameSave>(bytes), SaveError);
}

}  // namespace
}  // namespace game
