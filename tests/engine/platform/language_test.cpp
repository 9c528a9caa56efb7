// The language of the texts: the build's compiled catalogues, a language picked by code,
// the system's from the locale variables, and a Text that lays itself out anew when the
// language changes.
#include "engine/platform/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/ui/text.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

// Sets an environment variable for its lifetime, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class LanguageTest : public ::testing::Test {
 protected:
  LanguageTest() { Language::Init(GRAVBALL_TEST_LOCALE_DIR); }
  ~LanguageTest() override { Language::Use(""); }
};

TEST_F(LanguageTest, APickedLanguageShowsItsTranslations) {
  const struct {
    const char* code;
    const char* options;
    const char* world;
  } cases[] = {{"de", "Optionen", "Welt 1"}, {"es", "Opciones", "Mundo 1"}, {"en", "Options", "World 1"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Language::Use(c.code)) << c.code;
    EXPECT_EQ(Language::Shown(), c.code);
    EXPECT_STREQ(Language::Translate("Options"), c.options) << c.code;
    EXPECT_STREQ(Tr("World 1"), c.world) << c.code;
    // A text with no entry, and the empty text, are shown as written.
    EXPECT_STREQ(Language::Translate("00:01:23"), "00:01:23");
    EXPECT_STREQ(Language::Translate(""), "");
  }
  const unsigned before = Language::generation();
  EXPECT_FALSE(Language::Use("xx"));
  EXPECT_FALSE(Language::Use("../de"));
  EXPECT_EQ(Language::chosen(), "en");
  EXPECT_EQ(Language::generation(), before);
}

TEST_F(LanguageTest, TheSystemsLanguageComesFromTheLocaleVariables) {
  const struct {
    const char* lcAll;
    const char* lang;
    const char* shown;
    const char* options;
  } cases[] = {
      {"de_DE.UTF-8", nullptr, "de", "Optionen"},
      {nullptr, "es_ES.UTF-8", "es", "Opciones"},
      {nullptr, "C.UTF-8", "en", "Options"},
      {nullptr, "fr_FR.UTF-8", "en", "Options"},  // a language the game does not have
  };
  for (const auto& c : cases) {
    ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang);
    Language::Use("de");  // away from the system, so that "" applies it anew
    ASSERT_TRUE(Language::Use(""));
    EXPECT_EQ(Language::Shown(), c.shown) << (c.lcAll ? c.lcAll : c.lang);
    EXPECT_STREQ(Language::Translate("Options"), c.options) << (c.lcAll ? c.lcAll : c.lang);
  }
}

TEST_F(LanguageTest, ATextIsLaidOutAnewWhenTheLanguageChanges) {
  gbtest::SceneFixture f;
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [800, 100]},
        {"type": "Text", "text": "Restart segment", "wrap": false, "fontSize": 30}]}]}])")));
  if (!f.engine.render()->fonts().Get(30)) GTEST_SKIP() << "no font on this machine";
  auto frame = OffscreenTarget::Create(1280, 720);
  auto width = [&](const char* code) {
    Language::Use(code);
    f.Step(1);
    f.engine.render()->DrawInto(frame->target(), 1);
    return f.Find("Canvas/Label")->GetComponent<Text>()->drawnRect().size.x;
  };
  const float en = width("en");
  const float de = width("de");  // "Abschnitt neu starten"
  EXPECT_GT(de, en * 1.2f);
  EXPECT_FLOAT_EQ(width("en"), en);
  // What the text holds is still the text as written.
  EXPECT_EQ(f.Find("Canvas/Label")->GetComponent<Text>()->text, "Restart segment");
}

}  // namespace
}  // namespace engine
