// The splash screen's transition: the fade-in and fade-out timings, a scene without the
// fade-in, the one persistent instance, one fade-out at a time, and the splash listener
// with its skip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/render/screen_rect_renderer.h"
#include "engine/scene/scene_file.h"
#include "game/ui/nice_scene_transition.h"
#include "game/ui/splash_screen_listener.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

using game::NiceSceneTransition;

// One step is a sixtieth of a second, so the frame counts in the tests are seconds times 60: a
// half-second hold is 30 frames, a one-second fade 60.
constexpr float kDt = 1 / 60.0f;

// The fields are pasted in straight after fadeImg, inside the component's own braces, so they must
// be empty or start with a comma. The four colour channels all differ, which lets a test tell an
// untouched channel from a driven one.
std::string TransitionObject(const std::string& fields) {
  return R"({"name": "Transition", "components": [{"type": "NiceSceneTransition", "fadeImg": "Transition/Fade")" +
         fields + R"(}],
     "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer", "color": [0.1, 0.2, 0.3, 0.4]}]}]})";
}

class SceneTransitionTest : public ::testing::Test {
 protected:
  SceneTransitionTest() {
    f.dt = kDt;
    EXPECT_TRUE(engine::RegisterSceneSource(f.engine, "Next", SceneFixture::Scene(R"([{"name": "Menu"}])")));
    // Records the name of each loaded scene in order, so a test can check both which scene came
    // and that it came once.
    f.engine.scenes().sceneLoaded.Subscribe(&loads_owner,
                                            [this](const engine::SceneInfo& s) { loads.push_back(s.name); });
  }
  // Loads a splash-like scene with the transition (and `more` objects).
  void Load(const std::string& fields, const std::string& more = "") {
    // A failed ASSERT here leaves only Load, not the calling test, which would then go on with
    // null or old pointers.
    ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[" + TransitionObject(fields) + more + "]"), "Splash"));
    // Loading Splash itself reports a scene, so the record is emptied to hold only what the test
    // causes.
    loads.clear();
    transition = NiceSceneTransition::instance.Get();
    ASSERT_NE(transition, nullptr);
    fade = transition->fadeImg.Get();
    ASSERT_NE(fade, nullptr);
  }
  bool FadeShown() const { return fade->gameObject().activeSelf(); }
  // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
  template <class F>
  int StepUntil(F done, int limit = 600) {
    int n = 0;
    // The condition is asked once before the first step and again after each one, so a predicate
    // that also records values sees the starting state too. Running into the limit is not a
    // failure by itself; callers notice it through their upper bounds or a later check.
    while (!done() && n < limit) {
      f.Step(1);
      ++n;
    }
    return n;
  }

  CoreFixture f;
  engine::Object loads_owner;
  std::vector<std::string> loads;
  NiceSceneTransition* transition = nullptr;
  engine::ScreenRectRenderer* fade = nullptr;
};

TEST_F(SceneTransitionTest, AFadeInHoldsHalfASecondThenClearsOverTheTransitionTime) {
  Load(R"(, "fadeIn": true, "transitionTime": 1)");
  EXPECT_EQ(fade->color.a, 1) << "opaque from creation";
  EXPECT_EQ(fade->color.r, 0.1f) << "only the alpha is driven";
  EXPECT_EQ(fade->color.b, 0.3f);
  // Held for 0.5 s of game time.
  f.Step(29);
  EXPECT_EQ(fade->color.a, 1);
  float last = 1;
  // Counts the frames on which the alpha really dropped. With at least 55 of them the image must
  // fade gradually; a single jump to clear would count once.
  int falling = 0;
  const int frames = StepUntil([&] {
    if (fade->color.a < last) ++falling;
    EXPECT_LE(fade->color.a, last);
    last = fade->color.a;
    return !FadeShown();
  });
  // About one second of fading after the hold.
  EXPECT_GE(frames, 58);
  EXPECT_LE(frames, 64);
  EXPECT_GE(falling, 55);
  // At one second a frame takes off about 0.017, so the image may be hidden at most about three
  // frames' worth of alpha before fully clear.
  EXPECT_LT(fade->color.a, 0.05f);
  f.Step(60);
  EXPECT_FALSE(FadeShown()) << "idle: hidden";
}

TEST_F(SceneTransitionTest, AFadeOutTakesTheTransitionTimeThenLoadsAndFadesTheNextSceneIn) {
  struct Case {
    const char* name;
    float transitionTime;
  } cases[] = {{"one second", 1}, {"half a second", 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object owner;
    // Each case gets an engine of its own. The fixture's f loads no scene in this test, so the
    // shared instance can only be the transition loaded into g.
    CoreFixture g;
    g.dt = kDt;
    ASSERT_TRUE(engine::RegisterSceneSource(g.engine, "Next", SceneFixture::Scene(R"([{"name": "Menu"}])")));
    std::vector<std::string> loaded;
    g.engine.scenes().sceneLoaded.Subscribe(&owner,
                                            [&](const engine::SceneInfo& s) { loaded.push_back(s.name); });
    ASSERT_TRUE(g.LoadScene(
        SceneFixture::Scene(
            "[" + TransitionObject(R"(, "transitionTime": )" + std::to_string(c.transitionTime)) + "]"),
        "Splash"));
    loaded.clear();
    NiceSceneTransition* t = NiceSceneTransition::instance.Get();
    engine::ScreenRectRenderer* img = t->fadeImg.Get();
    // Hidden first, so that the check after LoadScene proves the fade-out shows the image itself.
    img->gameObject().SetActive(false);

    t->LoadScene("Next");
    EXPECT_TRUE(img->gameObject().activeSelf());
    int frames = 0;
    // Below any alpha, so the first comparison passes whatever value the fade-out starts from.
    float last = -1;
    while (loaded.empty() && frames < 600) {
      g.Step(1);
      ++frames;
      EXPECT_GE(img->color.a, last);
      last = img->color.a;
    }
    ASSERT_EQ(loaded, (std::vector<std::string>{"Next"}));
    // 60 frames for one second and 30 for half a second; the three extra frames allowed below
    // cover the start of the fade and the load.
    const int expected = static_cast<int>(c.transitionTime * 60);
    EXPECT_GE(frames, expected);
    EXPECT_LE(frames, expected + 3);
    EXPECT_GT(img->color.a, 0.95f);
    ASSERT_NE(g.Find("Menu"), nullptr);
    ASSERT_NE(g.Find("Transition"), nullptr) << "kept across the load";
    EXPECT_EQ(NiceSceneTransition::instance.Get(), t);

    // Then the fade-in: held 0.5 s, cleared over the transition time.
    frames = 0;
    while (img->gameObject().activeSelf() && frames < 600) {
      g.Step(1);
      ++frames;
    }
    // 30 frames of hold plus the fade: 88 to 93 frames for one second, 58 to 63 for half a second.
    EXPECT_GE(frames, 30 + expected - 2);
    EXPECT_LE(frames, 30 + expected + 3);
    EXPECT_EQ(loaded.size(), 1u);
  }
}

TEST_F(SceneTransitionTest, WithoutFadeInTheImageStaysAsAuthoredUntilAFadeOutWhichIsFollowedByAFadeIn) {
  Load("");
  // 200 frames are over three seconds, while a fade-in of half a second plus one second would be
  // finished after about 90.
  f.Step(200);
  EXPECT_TRUE(FadeShown());
  EXPECT_EQ(fade->color, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
  transition->LoadScene("Next");
  StepUntil([&] { return !loads.empty(); });
  EXPECT_EQ(loads, (std::vector<std::string>{"Next"}));
  const int frames = StepUntil([&] { return !FadeShown(); });
  // About 30 frames held and 60 fading, so this also fixes the transition time at about one second
  // when the scene gives none.
  EXPECT_GE(frames, 88);
  EXPECT_LE(frames, 94);
}

TEST_F(SceneTransitionTest, ASecondFadeOutWhileOneRunsIsIgnoredWithALogLineAndLoadsOnce) {
  Load("");
  transition->LoadScene("Next");
  // A third of the way into the fade-out, so the second request surely meets a running one.
  f.Step(20);
  {
    engine::LogCapture log;
    transition->LoadScene("Splash");
    bool said = false;
    for (const std::string& l : log.Lines()) said |= l.find("already fading out") != std::string::npos;
    EXPECT_TRUE(said);
  }
  StepUntil([&] { return !loads.empty(); });
  // Leaves time for a wrongly queued second fade-out to finish. Its target is Splash, so it would
  // show up under another name than Next.
  f.Step(200);
  EXPECT_EQ(loads, (std::vector<std::string>{"Next"}));
}

TEST_F(SceneTransitionTest, AFadeOutDuringTheFadeInStopsTheFadeInAndStillLoads) {
  Load(R"(, "fadeIn": true)");
  // 45 frames are the 30 of the hold and 15 of the fade, which leaves the alpha at about three
  // quarters.
  f.Step(45);  // fading in
  ASSERT_TRUE(transition->IsSequenceRunning("StartScene"));
  transition->LoadScene("Next");
  // The drop from that alpha to the fade-out's start happens in this step, before the rising check
  // begins; otherwise it would count as a fall.
  f.Step(1);  // the fade-out starts over from clear
  // The fade-in would pull the alpha down and hide the image while the fade-out runs.
  bool shownThroughout = true;
  float last = -1;
  bool rising = true;
  const int frames = StepUntil([&] {
    shownThroughout &= FadeShown();
    rising &= fade->color.a >= last;
    last = fade->color.a;
    return !loads.empty();
  });
  EXPECT_TRUE(shownThroughout);
  EXPECT_TRUE(rising);
  EXPECT_GT(last, 0.95f);
  EXPECT_EQ(loads, (std::vector<std::string>{"Next"}));
  EXPECT_LE(frames, 64);
  StepUntil([&] { return !FadeShown(); });
  EXPECT_FALSE(FadeShown());
}

TEST_F(SceneTransitionTest, ALaterSceneCopyDestroysItselfAndTheFirstStays) {
  Load("");
  const std::string copy = TransitionObject("");
  ASSERT_TRUE(engine::RegisterSceneSource(f.engine, "Other", SceneFixture::Scene("[" + copy + "]")));
  f.engine.scenes().LoadScene("Other");
  f.Step(2);
  EXPECT_EQ(NiceSceneTransition::instance.Get(), transition);
  int copies = 0;
  // The count covers the whole engine and not just the instance pointer, so a copy that stayed
  // alive without becoming the instance would be found.
  for (NiceSceneTransition* t : f.engine.FindComponents<NiceSceneTransition>(true)) copies += t != nullptr;
  EXPECT_EQ(copies, 1);
}

// --- SplashScreenListener --------------------------------------------------------------

constexpr const char* kListener =
    R"(, {"name": "Logo", "components": [{"type": "SplashScreenListener", "nextScene": "Next"}]})";

TEST_F(SceneTransitionTest, TheSplashEndsOnceWhetherItsAnimationEndsOrAKeyOrPadButtonSkipsIt) {
  struct Case {
    const char* name;
    std::vector<engine::InputEvent> events;
  } cases[] = {
      {"the animation's end", {}},
      {"a key", {engine::InputEvent::KeyDown(engine::Key::Space)}},
      {"a click", {engine::InputEvent::PointerDown(engine::PointerButton::Left)}},
      {"a pad button",
       {engine::InputEvent::PadConnect(3, "Xbox One Controller"),
        engine::InputEvent::PadDown(3, engine::PadButton::A)}},
      {"a touch", {engine::InputEvent::TouchBegin(1, 10, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object owner;
    CoreFixture g;
    g.dt = kDt;
    ASSERT_TRUE(engine::RegisterSceneSource(g.engine, "Next", SceneFixture::Scene(R"([{"name": "Menu"}])")));
    std::vector<std::string> loaded;
    g.engine.scenes().sceneLoaded.Subscribe(&owner,
                                            [&](const engine::SceneInfo& s) { loaded.push_back(s.name); });
    ASSERT_TRUE(g.LoadScene(
        SceneFixture::Scene("[" + TransitionObject(R"(, "fadeIn": true)") + kListener + "]"), "Splash"));
    loaded.clear();
    auto* listener = g.Find("Logo")->GetComponent<game::SplashScreenListener>();
    // Ten frames in, the fade-in is still holding, so each way of ending the splash also has to
    // interrupt it.
    g.Step(10);
    EXPECT_FALSE(NiceSceneTransition::instance->fadingOut()) << "nothing yet";
    // An empty event list stands for the animation ending by itself; the other cases inject their
    // input and need one step for the listener to see it.
    if (c.events.empty()) {
      listener->FinishedAnimation();
    } else {
      for (const auto& e : c.events) g.engine.input()->Inject(e);
      g.Step(1);
    }
    EXPECT_TRUE(NiceSceneTransition::instance->fadingOut());
    g.Step(5);
    listener->FinishedAnimation();  // the animation's own end after a skip
    // A second input while the fade-out runs, which like the repeated animation end must not lead
    // to another load.
    g.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::Return));
    for (int i = 0; i < 150 && loaded.empty(); ++i) g.Step(1);
    // The scene has already changed here; the extra frames would bring out a second load.
    g.Step(100);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Next"}));
  }
}

TEST_F(SceneTransitionTest, ASplashWithoutATransitionLogsAndStays) {
  ASSERT_TRUE(
      f.LoadScene(SceneFixture::Scene(std::string("[{\"name\": \"X\"}") + kListener + "]"), "Splash"));
  // Capturing starts after the scene is loaded, so the lines checked below come from the missing
  // transition and not from the load.
  engine::LogCapture log;
  f.Find("Logo")->GetComponent<game::SplashScreenListener>()->FinishedAnimation();
  f.Step(120);
  EXPECT_FALSE(log.Lines().empty());
  EXPECT_EQ(f.engine.scenes().activeScene().name, "Splash");
}

}  // namespace
}  // namespace gbtest

namespace gbtest {
namespace {

// The shipped splash: its logo animation ends with the event that fades out to the next
// scene, unless a key skips it first.
TEST(SplashSceneTest, TheLogosLastEventHandsOverAndAKeySkipsTheRest) {
  struct Case {
    const char* name;
    int keyFrame;  // -1: no key
    // Bounds on the frames spent in the splash. Played out, 216 frames of animation and 58 to 64
    // of fade-out give 274 to 280; skipped at frame 40, it is 98 to 104.
    int earliest, latest;
  } cases[] = {{"played out", -1, 3 * 60 + 36 + 58, 3 * 60 + 36 + 64}, {"skipped", 40, 40 + 58, 40 + 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::EngineConfig config;
    config.assetsRoot = gbtest::ShippedAssets();
    CoreFixture f(config);
    f.dt = kDt;
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("Splash"));
    // Read from the shipped scene before it is unloaded, so the test follows whatever scene the
    // splash names.
    const std::string next = f.Find("Logo")->GetComponent<game::SplashScreenListener>()->nextScene;
    ASSERT_FALSE(next.empty());
    int frame = 0;
    while (f.engine.scenes().activeScene().name == "Splash" && frame < 600) {
      // The frame count starts at 0, so a key frame of -1 never matches and no key is sent.
      if (frame == c.keyFrame) f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::Space));
      f.Step(1);
      ++frame;
    }
    EXPECT_EQ(f.engine.scenes().activeScene().name, next);
    EXPECT_GE(frame, c.earliest);
    EXPECT_LE(frame, c.latest);
    // The transition came along and fades the next scene in.
    ASSERT_NE(NiceSceneTransition::instance.Get(), nullptr);
    EXPECT_TRUE(NiceSceneTransition::instance->fadeImg->gameObject().activeSelf());
    // Longer than the 90 or so frames of hold and fade, so the image must be hidden again.
    f.Step(120);
    EXPECT_FALSE(NiceSceneTransition::instance->fadeImg->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace gbtest
