/*
 * Loads small scenes from JSON text and checks how audio clip names become clips, both in a single
 * field and in a list. Good scenes are checked through the components they create; bad ones must
 * make the load fail and leave a log line that names the object and the field. The fixture
 * registers the list component first, because the scenes refer to it by type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

// A component with a list of clips, as the game's sound variants are authored.
class ClipVariants : public Component {
 public:
  static void DeclareFields(FieldList<ClipVariants>& f) { f.Field("sounds", &ClipVariants::sounds); }
  std::vector<std::shared_ptr<const AudioClip>> sounds;
};

class AudioSourceFileTest : public ::testing::Test {
 protected:
  AudioSourceFileTest() { ComponentRegistry::Get().Register<ClipVariants>("ClipVariants"); }
  bool Load(std::string_view objects) { return f.LoadScene(gbtest::SceneFixture::Scene(objects)); }
  // Declared before the scene fixture, so it is constructed first and destroyed last and also
  // captures what the fixture logs while being set up or torn down.
  LogCapture log;
  gbtest::SceneFixture f;
};

TEST_F(AudioSourceFileTest, AuthoredFieldsLandAndPlayOnAwakeStartsTheSound) {
  ASSERT_TRUE(Load(R"([
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_menu", "volume": 0.5,
                                      "pitch": 1.5, "loop": true, "playOnAwake": true, "group": "Music"}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "volume": 3, "pitch": -1}]},
    {"name": "Ball", "components": [{"type": "ClipVariants",
                                     "sounds": ["bounce_low", "bounce_mid", "bounce_high"]}]}
  ])"));
  auto* music = f.Find("Music")->GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  // Comparing pointers shows that the source holds the very clip the table hands out, not a second
  // copy with equal samples.
  EXPECT_EQ(music->clip(), AudioClips::Get("music_menu")) << "the shared clip";
  EXPECT_FLOAT_EQ(music->volume(), 0.5f);
  EXPECT_FLOAT_EQ(music->pitch(), 1.5f);
  EXPECT_TRUE(music->loop());
  EXPECT_EQ(music->group(), AudioGroup::Music);
  EXPECT_TRUE(music->isPlaying()) << "played when it was enabled at load";
  // The source loops, so it must still be playing after 120 frames whatever the clip's length.
  f.Step(120);
  EXPECT_TRUE(music->isPlaying());

  auto* quiet = f.Find("Quiet")->GetComponent<AudioSource>();
  EXPECT_EQ(quiet->clip(), nullptr);
  // The authored volume 3 is brought down to 1 and the pitch -1 up to 0. Values out of range are
  // adjusted and do not refuse the load, unlike bad clip names.
  EXPECT_FLOAT_EQ(quiet->volume(), 1.0f) << "clamped into 0..1";
  EXPECT_FLOAT_EQ(quiet->pitch(), 0.0f);
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(quiet->group(), AudioGroup::Sfx);
  EXPECT_FALSE(quiet->playOnAwake());

  auto* variants = f.Find("Ball")->GetComponent<ClipVariants>();
  ASSERT_EQ(variants->sounds.size(), 3u);
  // The list keeps its authored order, so index 1 is the second name.
  EXPECT_EQ(variants->sounds[1]->name(), "bounce_mid");
}

TEST_F(AudioSourceFileTest, BadClipValuesAreRefusedNamingTheField) {
  struct Case {
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {R"("no_such_sound")", R"(field "clip": unknown audio clip "no_such_sound")"},
      {"3", R"(field "clip": expected audio clip name, got number)"},
      {R"(["pop"])", R"(field "clip": expected audio clip name, got array)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Cleared for each case, so a line left by an earlier one cannot satisfy the search.
    log.Clear();
    EXPECT_FALSE(Load(std::string(R"([{"name": "Speaker", "components": [{"type": "AudioSource", "clip": )") +
                      c.value + "}]}]"));
    bool found = false;
    for (const std::string& line : log.Lines())
      if (line.find(R"(object "Speaker": component "AudioSource": )" + std::string(c.message)) !=
          std::string::npos)
        found = true;
    EXPECT_TRUE(found) << "log:\n"
                       << [&] {
                            // GoogleTest evaluates the streamed message only when the expectation
                            // fails, so the log is joined only then.
                            std::string all;
                            for (const auto& l : log.Lines()) all += l + "\n";
                            return all;
                          }();
  }
  log.Clear();
  EXPECT_FALSE(
      Load(R"([{"name": "Ball", "components": [{"type": "ClipVariants", "sounds": ["pop", "nope"]}]}])"));
  // One unknown name in a list refuses the whole scene, and the refusal is reported in a single
  // line under the file's path.
  EXPECT_EQ(log.CountPrefix("scenes/Test.json: "), 1);
  // None is allowed.
  EXPECT_TRUE(Load(R"([{"name": "S", "components": [{"type": "AudioSource", "clip": null},
                                                     {"type": "AudioSource", "clip": ""}]}])"));
}

}  // namespace
}  // namespace engine
