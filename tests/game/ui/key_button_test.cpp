// A key pressing a UI button: one click per press, the pressed and normal tints on real
// time, the focus rule, the idle look of a button that is not interactable, LogOnClick.
#include "game/ui/key_button.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "support/core_fixture.h"

namespace gbtest {
namespace {

// Loads a small scene whose button answers the R key, drives it with injected input events and
// reads back the click count and the image's tint. In the fixture's tests Load must come first: it
// fills the object, button and image pointers and adds the listener that counts clicks. Send
// injects one event and runs one frame, so the effect can be checked right after it. The expected
// tints follow from the colours authored in Load: red is 1 when normal and 0.5 when pressed, with
// a fade of 0.1 s between them.
class KeyButtonTest : public ::testing::Test {
 protected:
  void Load(const std::string& buttonFields = "") {
    ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Restart", "components": [
           {"type": "RectTransform", "sizeDelta": [200, 60]},
           {"type": "Image"},
           {"type": "Button", "normalColor": [1, 1, 1, 1], "pressedColor": [0.5, 0.5, 0.5, 1],
            "disabledColor": [0.2, 0.2, 0.2, 0.2], "fadeDuration": 0.1)" +
                                                buttonFields + R"(},
           {"type": "KeyButton", "key": "R"}],
         "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Restart"}]}]}]}])")));
    o = f.Find("Canvas/Restart");
    button = o->GetComponent<engine::Button>();
    image = o->GetComponent<engine::Image>();
    button->onClick.AddListener([this] { ++clicks; });
    f.Step(1);
  }
  void Send(engine::InputEvent e) {
    f.engine.input()->Inject(e);
    f.Step(1);
  }
  // One channel is enough, because the normal and pressed colours are greys that differ equally in
  // red, green and blue.
  float Tint() const { return image->tint().r; }

  CoreFixture f;
  engine::GameObject* o = nullptr;
  engine::Button* button = nullptr;
  engine::Image* image = nullptr;
  int clicks = 0;
};

TEST_F(KeyButtonTest, APressClicksOnceAndTintsPressedWhileHeldThenNormal) {
  Load();
  Send(engine::InputEvent::KeyDown(engine::Key::R));
  EXPECT_EQ(clicks, 1);
  f.Step(10);  // held: no more clicks, the pressed tint reached and kept
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(Tint(), 0.5f);
  Send(engine::InputEvent::KeyUp(engine::Key::R));
  // Ten frames at 60 a second are about 0.17 s, longer than the 0.1 s fade, so the tint has
  // arrived and can be compared exactly.
  f.Step(10);
  EXPECT_FLOAT_EQ(Tint(), 1);
  EXPECT_EQ(clicks, 1);
  // Other keys do nothing.
  Send(engine::InputEvent::KeyDown(engine::Key::T));
  EXPECT_EQ(clicks, 1);
}

TEST_F(KeyButtonTest, TheTintFadesOnRealTimeAlsoWhilePaused) {
  Load();
  // With scaled time stopped, a fade that ran on it would stay at its first colour.
  f.engine.time().SetTimeScale(0);
  Send(engine::InputEvent::KeyDown(engine::Key::R));
  EXPECT_EQ(clicks, 1);
  // Send has run one frame, about 0.017 s of the 0.1 s fade, so the tint must still be above its
  // target.
  const float early = Tint();
  EXPECT_GT(early, 0.5f) << "a fade, not a jump";
  f.Step(10);  // 0.1 s of real time at 60 frames a second
  EXPECT_FLOAT_EQ(Tint(), 0.5f);
}

TEST_F(KeyButtonTest, AFocusChangeWhileTheKeyIsHeldTintsItBackAndDoesNotClickAgain) {
  Load();
  Send(engine::InputEvent::KeyDown(engine::Key::R));
  f.Step(10);
  ASSERT_FLOAT_EQ(Tint(), 0.5f);
  Send(engine::InputEvent::FocusLost());
  f.Step(10);
  EXPECT_FLOAT_EQ(Tint(), 1) << "not left looking pressed";
  Send(engine::InputEvent::FocusGained());
  f.Step(10);
  EXPECT_FLOAT_EQ(Tint(), 1);
  EXPECT_EQ(clicks, 1);
  // The key is still held: only a new press clicks.
  Send(engine::InputEvent::KeyUp(engine::Key::R));
  // The release just before makes this a new press, so the count goes from 1 to 2.
  Send(engine::InputEvent::KeyDown(engine::Key::R));
  EXPECT_EQ(clicks, 2);
}

TEST_F(KeyButtonTest, AButtonThatIsNotInteractableLooksIdleAndStillAnswersItsKey) {
  Load(R"(, "interactable": false)");
  // The scene authors a disabled colour with alpha 0.2, so equality here shows that it was
  // replaced at run time.
  EXPECT_EQ(button->disabledColor, button->normalColor);
  EXPECT_FLOAT_EQ(image->tint().a, 1) << "the idle look, not the authored disabled one";
  Send(engine::InputEvent::KeyDown(engine::Key::R));
  EXPECT_EQ(clicks, 1);
}

TEST_F(KeyButtonTest, LogOnClickNamesTheButtonsText) {
  Load();
  engine::LogCapture log;
  o->GetComponent<game::KeyButton>()->LogOnClick();
  // Stops the test here when nothing was logged, since back() on an empty list is undefined.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines().back().find("LogOnClick() - Restart"), std::string::npos);
}

// Stands outside the fixture because Load asserts that its scene loads, while here the load has to
// fail.
TEST(KeyButtonFileTest, AnUnknownKeyNameIsRefused) {
  CoreFixture f;
  engine::LogCapture log;
  EXPECT_FALSE(f.LoadScene(
      SceneFixture::Scene(R"([{"name": "B", "components": [{"type": "KeyButton", "key": "Hyper"}]}])")));
  bool named = false;
  for (const std::string& l : log.Lines())
    named |= l.find("\"Hyper\" is not a key name") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace gbtest
