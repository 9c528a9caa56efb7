// The object-graph serialiser and the preference serialiser's byte and text operations.
#include "game/progress/preference_serializer.h"

#include <gtest/gtest.h>

#include "engine/platform/base64.h"
#include "engine/platform/preference_store.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

// Two levels that differ in shape: one with every field set and a two-byte character in its id,
// one left at its defaults with no collectables. c2 goes in before c1, so insertion order and
// sorted order differ.
GameSave Sample() {
  GameSave s;
  auto a = std::make_shared<LevelStats>("W-\xC3\xA9");
  a->bestTime = 61.25f;
  a->isUnlocked = true;
  a->levelCollectables.Add("c2", "c2");
  a->levelCollectables.Add("c1", "c1");
  s.levelStats.Add(a->id, a);
  s.levelStats.Add("empty", std::make_shared<LevelStats>("empty"));
  s.lastOverWorld = "WhiteOverWorld";
  return s;
}

TEST(ObjectGraphFormatter, RecordsComeBackWithAllTheirFields) {
  ObjectGraphFormatter f;
  for (bool hub : {true, false}) {
    GameSave s = Sample();
    if (!hub) {
      s.lastOverWorld.reset();
      s.levelStats.Add("null", nullptr);  // dropped: a record read back holds no null level
    }
    ObjectGraphFormatter::Graph g = f.Deserialize(f.Serialize(s));
    // Must stop the test on a mismatch, since the static cast of the root on the next line checks
    // nothing.
    ASSERT_EQ(g.type, std::type_index(typeid(GameSave)));
    const GameSave& back = *std::static_pointer_cast<GameSave>(g.root);
    EXPECT_EQ(back.lastOverWorld, s.lastOverWorld);
    ASSERT_EQ(back.levelStats.Count(), 2u);
    const LevelStats& a = *back.levelStats.At(0).value;
    EXPECT_EQ(a.id, "W-\xC3\xA9");
    // 61.25 has an exact binary form, and the stored value has to come back bit for bit, so no
    // tolerance is used.
    EXPECT_EQ(a.bestTime, 61.25f);
    EXPECT_TRUE(a.isUnlocked);
    EXPECT_TRUE(a.levelCollectables == s.levelStats.At(0).value->levelCollectables);
    EXPECT_TRUE(back.levelStats.At(1).value->levelCollectables.Empty());
  }
  LevelStats one("G-1");
  one.bestTime = 2;
  ObjectGraphFormatter::Graph g = f.Deserialize(f.Serialize(one));
  ASSERT_EQ(g.type, std::type_index(typeid(LevelStats)));
  EXPECT_EQ(std::static_pointer_cast<LevelStats>(g.root)->bestTime, 2);
}

TEST(ObjectGraphFormatter, DamagedBytesFailCleanly) {
  ObjectGraphFormatter f;
  const std::vector<uint8_t> bytes = f.Serialize(Sample());
  // Runs from zero bytes to one short of the whole; together with the extra byte added below, this
  // pins down that the reader accepts neither too little nor too much.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
    EXPECT_THROW(f.Deserialize(cut), SaveError) << n;
  }
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_THROW(f.Deserialize(longer), SaveError);
  std::vector<uint8_t> hugeCount = bytes;
  hugeCount[6] = hugeCount[7] = hugeCount[8] = 0xFF;  // the level count
  EXPECT_THROW(f.Deserialize(hugeCount), SaveError);
}

TEST(PreferenceSerializer, BytesAndTextOperations) {
  gbtest::TempDataFolder folder;
  // The shared instance outlives this test, so it is reloaded once the fresh folder is in place
  // and before the first key is asked for.
  engine::PreferenceStore::Instance().Reload();
  const std::vector<uint8_t> state = {0, 1, 2, 250};
  PreferenceSerializer::SetEnvironmentVariables();
  EXPECT_FALSE(PreferenceSerializer::HasKey("k"));
  EXPECT_THROW(PreferenceSerializer::ToArray("k"), SaveError);
  PreferenceSerializer::Save("k", state);
  EXPECT_TRUE(PreferenceSerializer::HasKey("k"));
  EXPECT_EQ(engine::PreferenceStore::Instance().GetString("k"), engine::Base64::Encode(state));
  EXPECT_EQ(PreferenceSerializer::ToArray("k"), state);

  PreferenceSerializer::Save("record", Sample());
  std::shared_ptr<GameSave> back =
      PreferenceSerializer::ToObject<GameSave>(PreferenceSerializer::ToArray("record"));
  EXPECT_EQ(back->levelStats.Count(), 2u);
  // The stored graph carries its root type, so a GameSave asked for as a LevelStats is an error
  // and not a wrong cast.
  EXPECT_THROW(PreferenceSerializer::ToObject<LevelStats>(PreferenceSerializer::ToArray("record")),
               SaveError);
  EXPECT_EQ(PreferenceSerializer::Load<GameSave>("record")->lastOverWorld, "WhiteOverWorld");
  bool failed = true;
  // The four bytes under "k" are no object graph. Load does not throw for them as ToObject does
  // for a wrong type; it returns an empty record and reports through the flag.
  EXPECT_TRUE(PreferenceSerializer::Load<GameSave>("k", &failed)->levelStats.Empty());
  EXPECT_TRUE(failed);
  // The flag is still true from the call before, so reading false afterwards shows that Load
  // resets it: a missing key gives an empty record but is no failure.
  EXPECT_TRUE(PreferenceSerializer::Load<GameSave>("missing", &failed)->levelStats.Empty());
  EXPECT_FALSE(failed);
  engine::PreferenceStore::Instance().Reload();
}

TEST(LevelStats, CopyIsIndependent) {
  LevelStats s("G-1");
  s.bestTime = 4;
  s.isUnlocked = true;
  s.levelCollectables.Add("b", "b");
  s.levelCollectables.Add("a", "a");
  std::shared_ptr<LevelStats> c = s.Copy();
  EXPECT_EQ(c->id, "G-1");
  EXPECT_EQ(c->bestTime, 4);
  EXPECT_TRUE(c->isUnlocked);
  EXPECT_TRUE(c->levelCollectables == s.levelCollectables);
  c->levelCollectables.Add("c", "c");
  // One key added and one removed leave the copy with two entries, so the count alone could not
  // reveal shared storage. The check of the first key can: if the two shared a dictionary, the
  // original would now start with "a".
  c->levelCollectables.Remove("b");
  c->bestTime = 1;
  EXPECT_EQ(s.levelCollectables.Count(), 2u);
  EXPECT_EQ(s.levelCollectables.At(0).key, "b");
  EXPECT_EQ(s.bestTime, 4);
}

}  // namespace
}  // namespace game
