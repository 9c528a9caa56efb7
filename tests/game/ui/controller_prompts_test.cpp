// Controller prompts: the six groups of ControllerUIEnabler and its switching rule, the
// prompt templates following the device used last, and the button pictures, which must
// tell every kind apart.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "game/ball/control_bindings.h"
#include "game/core/game_manager.h"
#include "game/progress/settings.h"
#include "game/ui/button_glyph.h"
#include "game/ui/button_glyph_art.h"
#include "game/ui/button_glyph_image.h"
#include "game/ui/controller_ui_enabler.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace gbtest {
namespace {

using game::ControllerType;

// An enabler with one object per group except the PS3 group, which is empty, and the
// Xbox 360 group, which has two.
constexpr const char* kGroups = R"(
  {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "Settings"}]},
  {"name": "Prompts", "components": [{"type": "ControllerUIEnabler",
     "xbox360UI": ["Prompts/X360", "Prompts/X360 Label"], "xboxOneUI": ["Prompts/XOne"], "ps3UI": [],
     "ps4UI": ["Prompts/PS4"], "keyboardUI": ["Prompts/Keys"], "touchUI": ["Prompts/Touch"]}],
   "children": [{"name": "X360"}, {"name": "X360 Label"}, {"name": "XOne"}, {"name": "PS4"},
                {"name": "Keys"}, {"name": "Touch"}]})";

class ControllerUIEnablerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(std::string("[") + kGroups + "]")));
    gm = game::GameManager::instance.Get();
    settings = game::Settings::instance.Get();
    enabler = f.Find("Prompts")->GetComponent<game::ControllerUIEnabler>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(settings, nullptr);
  }
  // The names of the active children, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const char* n : {"X360", "X360 Label", "XOne", "PS4", "Keys", "Touch"})
      if (f.Find(std::string("Prompts/") + n)->activeSelf()) out.push_back(n);
    return out;
  }
  void Use(ControllerType t) {
    gm->controllerTypeUsed = t;
    f.Step(1);
  }

  // The settings read and write the preference store: a folder of this test's own, so
  // that tests running at the same time in other processes never see its writes.
  TempDataFolder folder;
  CoreFixture f;
  game::GameManager* gm = nullptr;
  game::Settings* settings = nullptr;
  game::ControllerUIEnabler* enabler = nullptr;
};

TEST_F(ControllerUIEnablerTest, ShowsExactlyTheGroupOfTheControllerInUseWithinAFrame) {
  using V = std::vector<std::string>;
  // The game manager's construction value before any player list has written it.
  EXPECT_EQ(enabler->currentController, ControllerType::XBOX360);
  EXPECT_EQ(Shown(), (V{"X360", "X360 Label"}));
  const struct {
    ControllerType type;
    V shown;
  } cases[] = {
      {ControllerType::XBOXOne, {"XOne"}},
      {ControllerType::PS4, {"PS4"}},
      {ControllerType::PS3, {}},
      {ControllerType::Keyboard, {"Keys"}},
      {ControllerType::OnScreen, {"Touch"}},
      {ControllerType::None, {}},
      {ControllerType::XBOX360, {"X360", "X360 Label"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Use(c.type);
    EXPECT_EQ(enabler->currentController, c.type);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(ControllerUIEnablerTest, WithButtonIconsOffNoGroupShowsWhateverTheControllerUntilTheSettingIsBack) {
  settings->set_buttonIcons(false);
  f.Step(1);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(enabler->buttonIcons);
  Use(ControllerType::Keyboard);
  EXPECT_TRUE(Shown().empty());
  Use(ControllerType::PS4);
  EXPECT_TRUE(Shown().empty());
  settings->set_buttonIcons(true);
  f.Step(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"PS4"}));
  EXPECT_TRUE(enabler->buttonIcons);
}

TEST_F(ControllerUIEnablerTest, DisablingHidesEveryGroupAndEnablingShowsTheCurrentOneAgain) {
  Use(ControllerType::Keyboard);
  enabler->SetEnabled(false);
  EXPECT_TRUE(Shown().empty());
  Use(ControllerType::OnScreen);  // a disabled enabler does not follow
  EXPECT_TRUE(Shown().empty());
  enabler->SetEnabled(true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Touch"})) << "at once, with the controller of the moment";
}

// The shipped prompt templates in a scene with the player list: a pad button or a key
// changes every prompt in the frame it is pressed.
TEST(ControllerPromptTest, EveryPromptFollowsTheDeviceUsedLastInTheFrameOfThePress) {
  TempDataFolder folder;  // the settings' writes go to a folder of this test's own
  engine::EngineConfig config;
  config.assetsRoot = gbtest::ShippedAssets();
  CoreFixture f(config);
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
      {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "MultiplayerController"},
                                             {"type": "Settings"}]},
      {"template": "promptAction", "name": "A"}, {"template": "promptRestart", "name": "R"},
      {"template": "promptPause", "name": "P"}, {"template": "promptBack", "name": "B"}])")));
  f.Step(1);
  auto shown = [&](const char* device) {
    int n = 0;
    for (const char* prompt : {"A", "R", "P", "B"})
      for (const char* d : {"Xbox 360", "Xbox One", "PS3", "PS4", "Keyboard", "Touch"}) {
        const bool active = f.Find(std::string(prompt) + "/" + d)->activeSelf();
        EXPECT_EQ(active, std::string(d) == device) << prompt << "/" << d;
        n += active;
      }
    return n;
  };
  EXPECT_EQ(shown("Keyboard"), 4) << "no pad attached: the keyboard from the first frame";
  engine::Input& in = *f.engine.input();
  in.Inject(engine::InputEvent::PadConnect(7, "PS3 Controller"));
  in.Inject(engine::InputEvent::PadDown(7, engine::PadButton::A));
  f.Step(1);
  EXPECT_EQ(shown("PS3"), 4);
  in.Inject(engine::InputEvent::PadUp(7, engine::PadButton::A));
  // The arrow keys are keys the game uses as much as Space is.
  in.Inject(engine::InputEvent::KeyDown(engine::Key::LeftArrow));
  f.Step(1);
  EXPECT_EQ(shown("Keyboard"), 4);
  EXPECT_EQ(f.Find("A/Keyboard")->GetComponent<game::ButtonGlyph>()->label, "Space");
  in.Inject(engine::InputEvent::KeyUp(engine::Key::LeftArrow));
  in.Inject(engine::InputEvent::PadDown(7, engine::PadButton::A));
  f.Step(1);
  EXPECT_EQ(shown("PS3"), 4);
  in.Inject(engine::InputEvent::PadUp(7, engine::PadButton::A));
  in.Inject(engine::InputEvent::TouchBegin(1, 100, 100));
  f.Step(1);
  EXPECT_EQ(shown("Touch"), 4);

  // Each prompt's word shows with its picture, and with the button prompts off neither
  // does: no word stands alone naming no button.
  auto words = [&] {
    int n = 0;
    for (const char* prompt : {"A", "R", "P", "B"}) n += f.Find(std::string(prompt) + "/Label")->activeSelf();
    return n;
  };
  EXPECT_EQ(words(), 4);
  game::Settings::instance->set_buttonIcons(false);
  f.Step(1);
  EXPECT_EQ(shown("none"), 0);
  EXPECT_EQ(words(), 0);
  game::Settings::instance->set_buttonIcons(true);
  f.Step(1);
  EXPECT_EQ(shown("Touch"), 4);
  EXPECT_EQ(words(), 4);
}

// With a pad plugged in when the game starts, the first frame's prompts are that pad's,
// by the family SDL reports (a pad whose name says nothing of its kind).
TEST(ControllerPromptTest, APadAttachedAtTheStartShowsItsPromptsFromTheFirstFrame) {
  TempDataFolder folder;
  engine::EngineConfig config;
  config.assetsRoot = gbtest::ShippedAssets();
  CoreFixture f(config);
  f.engine.input()->Inject(engine::InputEvent::PadConnect(3, "Wireless Controller", engine::PadFamily::PS4));
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
      {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "MultiplayerController"},
                                             {"type": "Settings"}]},
      {"template": "promptAction", "name": "A"}])")));
  f.Step(1);
  for (const char* d : {"Xbox 360", "Xbox One", "PS3", "PS4", "Keyboard", "Touch"})
    EXPECT_EQ(f.Find(std::string("A/") + d)->activeSelf(), std::string(d) == "PS4") << d;
}

// --- Button pictures -------------------------------------------------------------------

// Draws one glyph 1 unit high at the centre of a 64 × 64 frame (camera size 0.5: the glyph
// box fills the frame's height) and returns its pixels.
std::vector<engine::Color> Draw(game::ButtonGlyphKind kind, const std::string& key = "") {
  CoreFixture f;
  EXPECT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
      {"name": "Cam", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographicSize": 0.5, "backgroundColor": "#808080"}]},
      {"name": "Glyph", "components": [{"type": "ButtonGlyph"}]}])")));
  f.Find("Glyph")->GetComponent<game::ButtonGlyph>()->SetGlyph(kind, key);
  f.Step(1);
  f.engine.render()->SetTargetSize(64, 64);
  auto frame = engine::OffscreenTarget::Create(64, 64);
  f.engine.render()->DrawInto(frame->target(), 1);
  std::vector<engine::Color> px;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) px.push_back(frame->PixelAt(x, y));
  return px;
}

float Difference(const std::vector<engine::Color>& a, const std::vector<engine::Color>& b) {
  float d = 0;
  for (size_t i = 0; i < a.size(); ++i)
    d += std::fabs(a[i].r - b[i].r) + std::fabs(a[i].g - b[i].g) + std::fabs(a[i].b - b[i].b);
  return d / static_cast<float>(a.size());
}

TEST(ButtonGlyphTest, EveryKindOfButtonHasAPictureOfItsOwn) {
  using K = game::ButtonGlyphKind;
  std::map<std::string, std::vector<engine::Color>> pictures;
  for (int k = static_cast<int>(K::xbox360A); k <= static_cast<int>(K::touchBack); ++k) {
    if (k == static_cast<int>(K::keyCap)) continue;
    pictures[std::to_string(k)] = Draw(static_cast<K>(k));
  }
  pictures["key R"] = Draw(K::keyCap, "R");
  pictures["key Esc"] = Draw(K::keyCap, "Esc");
  pictures["key Left"] = Draw(K::keyCap, "LeftArrow");
  const auto background = Draw(K::none);
  for (auto i = pictures.begin(); i != pictures.end(); ++i) {
    EXPECT_GT(Difference(i->second, background), 0.05f) << i->first << " draws next to nothing";
    for (auto j = std::next(i); j != pictures.end(); ++j)
      EXPECT_GT(Difference(i->second, j->second), 0.004f)
          << i->first << " and " << j->first << " look the same";
  }
}

TEST(ButtonGlyphTest, FaceButtonsWearTheirPadsColours) {
  using K = game::ButtonGlyphKind;
  // A pixel left of the letter, inside the button, of the 360's coloured buttons; the
  // One's buttons are dark there and coloured on their rim.
  const struct {
    K kind;
    bool red, green, blue;
  } cases[] = {{K::xbox360A, false, true, false},
               {K::xbox360B, true, false, false},
               {K::xbox360X, false, false, true},
               {K::xbox360Y, true, true, false}};
  auto at = [](const std::vector<engine::Color>& px, int x, int y) {
    return px[static_cast<size_t>(y * 64 + x)];
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const engine::Color fill = at(Draw(c.kind), 14, 40);
    EXPECT_EQ(fill.r > 0.6f, c.red);
    EXPECT_EQ(fill.g > 0.6f, c.green);
    EXPECT_EQ(fill.b > 0.6f, c.blue);
    const auto one = Draw(static_cast<K>(static_cast<int>(c.kind) + 6));  // the Xbox One's same button
    const engine::Color inside = at(one, 14, 40);
    EXPECT_LT(inside.r + inside.g + inside.b, 0.5f) << "dark body";
    const engine::Color rim = at(one, 4, 32);
    EXPECT_EQ(rim.r > 0.6f, c.red);
    EXPECT_EQ(rim.g > 0.6f, c.green);
  }
  // A key cap grows with its name; one-letter keys are square.
  EXPECT_EQ(game::ArtFor(K::keyCap, "R").width, 1);
  EXPECT_GT(game::ArtFor(K::keyCap, "Space").width, game::ArtFor(K::keyCap, "Esc").width);
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// The menus' prompt on a canvas: the picture of the controller in use, drawn by the UI
// glyph, whose words are UI texts.
TEST(ControllerPromptTest, TheMenusBackPromptShowsTheBackButtonOfTheControllerInUse) {
  engine::EngineConfig config;
  config.assetsRoot = std::string(GRAVBALL_SOURCE_DIR) + "/assets";
  CoreFixture f(config);
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
      {"name": "GameManager", "components": [{"type": "GameManager"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"template": "uiPromptBack", "name": "Back"}]}])")));
  f.Step(1);
  auto* gm = game::GameManager::instance.Get();
  const struct {
    ControllerType type;
    const char* child;
    game::ButtonGlyphKind glyph;
    const char* word;
  } cases[] = {{ControllerType::XBOX360, "Xbox 360", game::ButtonGlyphKind::xbox360B, "B"},
               {ControllerType::PS4, "PS4", game::ButtonGlyphKind::ps4Circle, nullptr},
               {ControllerType::Keyboard, "Keyboard", game::ButtonGlyphKind::keyCap, "Esc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.child);
    gm->controllerTypeUsed = c.type;
    f.Step(1);
    engine::Canvas::ForceUpdateCanvases(f.engine);  // headless: no drawing lays the canvas out
    f.Step(1);
    engine::GameObject* shown = f.Find(std::string("Canvas/Back/") + c.child);
    ASSERT_TRUE(shown->activeInHierarchy());
    auto* image = shown->GetComponent<game::ButtonGlyphImage>();
    EXPECT_EQ(image->glyph, c.glyph);
    if (c.word) {
      ASSERT_EQ(image->labels().size(), 1u);
      EXPECT_EQ(image->labels()[0]->text, c.word);
      EXPECT_GT(image->labels()[0]->fontSize, 10) << "sized from the glyph's rectangle";
    } else {
      EXPECT_TRUE(image->labels().empty());
    }
  }
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// The key caps of a level's prompts show the keys the player has bound, and follow a
// rebinding made while they are up (here a swap: Restart takes Space, Action gets R).
TEST(PromptKeyCapsTest, FollowTheRunsControls) {
  TempDataFolder folder;
  CoreFixture f{ShippedContent()};
  ASSERT_TRUE(f.engine.scenes().LoadSceneNow("G-1"));
  f.Step(2);
  auto cap = [&](const char* prompt) {
    engine::GameObject* o = f.Find(std::string(prompt) + "/Keyboard");
    game::ButtonGlyph* g = o ? o->GetComponent<game::ButtonGlyph>() : nullptr;
    return g ? g->label : std::string("(no cap)");
  };
  EXPECT_EQ(cap("Jump Prompt"), "Space");
  EXPECT_EQ(cap("Restart Prompt"), "R");
  EXPECT_EQ(cap("Pause Prompt"), "Esc");
  game::ControlBindings table = game::ControlBindings::ForRun();
  ASSERT_TRUE(table.Rebind("Restart", *game::ControlBindings::KeyBinding(engine::Key::Space)));
  game::ControlBindings::ChangeForRun(table);
  f.Step(1);
  EXPECT_EQ(cap("Jump Prompt"), "R");
  EXPECT_EQ(cap("Restart Prompt"), "Space");
  game::ControlBindings::ChangeForRun(game::ControlBindings::Defaults());
  f.Step(1);
  EXPECT_EQ(cap("Restart Prompt"), "R");
}

}  // namespace
}  // namespace gbtest
