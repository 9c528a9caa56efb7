// The UI facility: canvas scaling and anchored layout, layout groups, the event system's
// selection, navigation, presses and pointer handling, and the widgets' notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/ui/back_action.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using E = InputEvent;

// Records the operations the widgets' file bindings call.
class UiProbe : public Component {
 public:
  static void DeclareFields(FieldList<UiProbe>& f) {
    f.Operation("Clicked", &UiProbe::Clicked)
        .Operation("Volume", &UiProbe::Volume)
        .Operation("On", &UiProbe::On);
  }
  void Clicked() { log.push_back("clicked"); }
  void Volume(float v) { log.push_back("volume " + std::to_string(v)); }
  void On(bool v) { log.push_back(v ? "on" : "off"); }
  std::vector<std::string> log;
};

// A button object: a centred box of 200 x 60 at `pos` (canvas units from the centre).
std::string ButtonJson(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 60]},
      {"type": "Image"}, {"type": "Button"}]})";
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() { ComponentRegistry::Get().Register<UiProbe>("UiProbe"); }
  // A canvas holding `children`, and an event system.
  bool Load(const std::string& children) {
    return f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [)" + children + "]}]"));
  }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = f.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  EventSystem& events() { return *Get<EventSystem>("Events"); }
  void Frame(std::initializer_list<InputEvent> in = {}) {
    for (const InputEvent& e : in) f.engine.input()->Inject(e);
    f.Step(1);
  }
  // Window pixels of a canvas point, for the pointer.
  Vec2 Pixels(Vec2 canvasPoint) { return Get<Canvas>("Canvas")->CanvasToScreen(canvasPoint); }

  gbtest::SceneFixture f;
};

struct SizeCase {
  int w, h;
  float scale;
};

TEST_F(UiTest, CanvasScalesWithTheWindowAndAnchorsKeepTheirEdges) {
  ASSERT_TRUE(Load(R"(
    {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
      "pivot": [1, 1], "anchoredPosition": [-20, -10], "sizeDelta": [100, 40]}]},
    {"name": "Centre", "components": [{"type": "RectTransform", "sizeDelta": [300, 80]}]},
    {"name": "Stretch", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
      "pivot": [0.5, 0], "sizeDelta": [-40, 50]}]})"));
  // Match 0.5: the scale is the geometric mean of the width and height ratios.
  const std::vector<SizeCase> cases = {
      {1280, 720, 1.0f},
      {1920, 1080, 1.5f},
      {800, 600, std::sqrt(800.0f / 1280.0f * 600.0f / 720.0f)},
      {2560, 1080, std::sqrt(2.0f * 1.5f)},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    f.engine.render()->SetTargetSize(c.w, c.h);
    Canvas::ForceUpdateCanvases(f.engine);
    Canvas& canvas = *Get<Canvas>("Canvas");
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas.size().x * c.scale, c.w, 0.01f);
    EXPECT_NEAR(canvas.size().y * c.scale, c.h, 0.01f);
    // The top-right box keeps 20 x 10 canvas units from that corner, in its own size.
    UiRect tr = Get<RectTransform>("Canvas/TopRight")->rect();
    EXPECT_NEAR(tr.max().x, canvas.size().x - 20, 1e-3f);
    EXPECT_NEAR(tr.max().y, canvas.size().y - 10, 1e-3f);
    EXPECT_NEAR(tr.size.x, 100, 1e-3f);
    // Its top-right corner on screen, in pixels.
    Vec2 px = canvas.CanvasToScreen(tr.max());
    EXPECT_NEAR(px.x, c.w - 20 * c.scale, 0.01f);
    EXPECT_NEAR(px.y, 10 * c.scale, 0.01f);
    UiRect centre = Get<RectTransform>("Canvas/Centre")->rect();
    EXPECT_NEAR(centre.center().x, canvas.size().x / 2, 1e-3f);
    EXPECT_NEAR(centre.center().y, canvas.size().y / 2, 1e-3f);
    // Stretched along the bottom, 20 in from each side.
    UiRect bottom = Get<RectTransform>("Canvas/Stretch")->rect();
    EXPECT_NEAR(bottom.min.x, 20, 1e-3f);
    EXPECT_NEAR(bottom.size.x, canvas.size().x - 40, 1e-3f);
    EXPECT_NEAR(bottom.min.y, 0, 1e-3f);
  }
}

// Following the height, a tall window would leave the canvas too narrow for its layout;
// with a least width the scale drops to keep that width, and only where it would not.
TEST_F(UiTest, ACanvasWithALeastWidthNeverGetsNarrowerThanThat) {
  ASSERT_TRUE(Load(""));
  Canvas& canvas = *Get<Canvas>("Canvas");
  canvas.matchWidthOrHeight = 1;
  canvas.minWidth = 1000;
  const std::vector<SizeCase> cases = {
      {1280, 720, 1.0f},   // 1280 wide: the height rules
      {800, 600, 0.8f},    // 960 by the height: lowered to 1000 wide
      {720, 1280, 0.72f},  // portrait: 405 by the height
      {2560, 1080, 1.5f},  // wide: the height rules
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    f.engine.render()->SetTargetSize(c.w, c.h);
    Canvas::ForceUpdateCanvases(f.engine);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    EXPECT_GE(canvas.size().x, 1000 - 0.01f);
    EXPECT_NEAR(canvas.size().y * c.scale, c.h, 0.01f);
  }
}

TEST_F(UiTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  ASSERT_TRUE(Load(R"(
    {"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
      {"type": "VerticalLayoutGroup", "paddingLeft": 10, "paddingRight": 30, "paddingTop": 20,
       "spacing": 5, "childAlignment": "UpperCenter", "childControlWidth": true, "childForceExpandWidth": true}],
     "children": [
      {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [50, 40]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [50, 1000]}]},
      {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [50, 60]}]},
      {"name": "Free", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [10, 10]}, {"type": "LayoutElement", "ignoreLayout": true}]}]})"));
  f.Step(1);
  UiRect list = Get<RectTransform>("Canvas/List")->rect();
  UiRect a = Get<RectTransform>("Canvas/List/A")->rect();
  UiRect b = Get<RectTransform>("Canvas/List/B")->rect();
  // Width controlled and expanded: the padded width; heights kept; from the top down.
  EXPECT_FLOAT_EQ(a.min.x, list.min.x + 10);
  EXPECT_FLOAT_EQ(a.size.x, 360);
  EXPECT_FLOAT_EQ(a.size.y, 40);
  EXPECT_FLOAT_EQ(a.max().y, list.max().y - 20);
  // The inactive child takes no room; B follows A after the spacing.
  EXPECT_FLOAT_EQ(b.max().y, a.min.y - 5);
  EXPECT_FLOAT_EQ(b.size.y, 60);
  // An ignored child keeps its anchors.
  UiRect free = Get<RectTransform>("Canvas/List/Free")->rect();
  EXPECT_EQ(free.min, list.min);

  // Showing the hidden child pushes B down by its height and a spacing.
  f.Find("Canvas/List/Hidden")->SetActive(true);
  Canvas::ForceUpdateCanvases(f.engine);
  EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/List/B")->rect().max().y, a.min.y - 5 - 1000 - 5);
}

TEST_F(UiTest, HorizontalGroupSharesLeftoverAndAlignsTheRest) {
  ASSERT_TRUE(Load(R"(
    {"name": "Row", "components": [{"type": "RectTransform", "sizeDelta": [500, 100]},
      {"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": "MiddleRight"}],
     "children": [
      {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]}]},
      {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [50, 60]}]}]},
    {"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [500, 100]},
      {"type": "HorizontalLayoutGroup", "spacing": 10, "childControlWidth": true, "childForceExpandWidth": true}],
     "children": [
      {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 40]}]},
      {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [50, 60]},
        {"type": "LayoutElement", "flexibleWidth": 3}]}]})"));
  f.Step(1);
  UiRect row = Get<RectTransform>("Canvas/Row")->rect();
  UiRect a = Get<RectTransform>("Canvas/Row/A")->rect();
  UiRect b = Get<RectTransform>("Canvas/Row/B")->rect();
  // 160 wide in 500: pushed to the right edge, centred vertically.
  EXPECT_FLOAT_EQ(b.max().x, row.max().x);
  EXPECT_FLOAT_EQ(a.max().x, b.min.x - 10);
  EXPECT_FLOAT_EQ(a.center().y, row.center().y);
  EXPECT_FLOAT_EQ(b.center().y, row.center().y);
  // Controlled: the 340 left over go 1 : 3.
  UiRect fa = Get<RectTransform>("Canvas/Fill/A")->rect();
  UiRect fb = Get<RectTransform>("Canvas/Fill/B")->rect();
  EXPECT_FLOAT_EQ(fa.size.x, 100 + 85);
  EXPECT_FLOAT_EQ(fb.size.x, 50 + 255);
  EXPECT_FLOAT_EQ(fb.max().x, row.max().x);
}

// A fade over the menus that blocks input keeps the pointer from the buttons under it
// while it is at least half opaque; one drawn under the canvas, a faint one or one that
// does not block changes nothing.
TEST_F(UiTest, AnOpaqueBlockingFadeOverTheCanvasTakesNoClicksForTheButtonsUnderIt) {
  struct Case {
    int order;  // the fade's sortingOrder; the canvas's is 0
    float alpha;
    bool blocks;
    bool clicked;
  };
  for (const Case& c : {Case{10, 1, true, false}, Case{10, 0.6f, true, false}, Case{10, 0.3f, true, true},
                        Case{10, 1, false, true}, Case{-10, 1, true, true}}) {
    const std::string where = "order " + std::to_string(c.order) + " alpha " + std::to_string(c.alpha) +
                              (c.blocks ? " blocking" : "");
    ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Fade", "components": [{"type": "ScreenRectRenderer", "sortingOrder": )" +
                                                        std::to_string(c.order) + R"(, "blocksInput": )" +
                                                        (c.blocks ? "true" : "false") +
                                                        R"(, "color": [0, 0, 0, )" + std::to_string(c.alpha) +
                                                        R"(]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [)" + ButtonJson("Play", 0, 0) + "]}]")));
    int clicks = 0;
    Get<Button>("Canvas/Play")->onClick.AddListener([&] { ++clicks; });
    f.Step(1);
    const Vec2 on = Pixels(Get<RectTransform>("Canvas/Play")->rect().center());
    Frame({E::PointerMove(on.x, on.y), E::PointerDown(PointerButton::Left)});
    Frame({E::PointerUp(PointerButton::Left)});
    EXPECT_EQ(clicks, c.clicked ? 1 : 0) << where;
  }
}

TEST_F(UiTest, ButtonIsPressedByClickByEnterAndByPadA) {
  ASSERT_TRUE(Load(ButtonJson("Play", 0, 0) + "," + ButtonJson("Other", 0, -200)));
  Button& play = *Get<Button>("Canvas/Play");
  int clicks = 0;
  play.onClick.AddListener([&] { ++clicks; });
  f.Step(1);
  Vec2 on = Pixels(Get<RectTransform>("Canvas/Play")->rect().center());
  Vec2 off = Pixels(Get<RectTransform>("Canvas/Other")->rect().center());

  // Mouse: down and up over the button, in two frames; the press selects it.
  Frame({E::PointerMove(on.x, on.y), E::PointerDown(PointerButton::Left)});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(play.state(), SelectionState::Pressed);
  EXPECT_EQ(events().currentSelectedGameObject(), &play.gameObject());
  Frame({E::PointerUp(PointerButton::Left)});
  EXPECT_EQ(clicks, 1);
  // Pressed on the button but released elsewhere: no click.
  Frame({E::PointerDown(PointerButton::Left)});
  Frame({E::PointerMove(off.x, off.y), E::PointerUp(PointerButton::Left)});
  EXPECT_EQ(clicks, 1);

  // Enter, Space and keypad Enter on the selected button.
  events().SetSelectedGameObject(&play.gameObject());
  for (Key k : {Key::Return, Key::Space, Key::KeypadEnter}) Frame({E::KeyDown(k), E::KeyUp(k)});
  EXPECT_EQ(clicks, 4);
  // Pad A.
  Frame({E::PadConnect(3, "Xbox One Controller")});
  Frame({E::PadDown(3, PadButton::A)});
  EXPECT_EQ(clicks, 5);
  Frame({E::PadUp(3, PadButton::A)});

  // A touch that begins and ends on it.
  Frame({E::TouchBegin(7, on.x, on.y)});
  Frame({E::TouchEnd(7, on.x, on.y)});
  EXPECT_EQ(clicks, 6);

  // Not interactable: nothing presses it.
  play.interactable = false;
  Frame({E::KeyDown(Key::Return)});
  Frame({E::PointerMove(on.x, on.y), E::PointerDown(PointerButton::Left)});
  Frame({E::PointerUp(PointerButton::Left)});
  EXPECT_EQ(clicks, 6);
  EXPECT_EQ(play.state(), SelectionState::Disabled);
}

TEST_F(UiTest, FileBindingsCallOperationsWithTheNewValue) {
  ASSERT_TRUE(Load(R"(
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"object": "Canvas/Probe", "operation": "Clicked"}]}]},
    {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Slider",
      "onValueChanged": [{"object": "Canvas/Probe", "operation": "Volume"},
                         {"object": "Canvas/Probe", "operation": "Clicked"}]}]},
    {"name": "Full", "components": [{"type": "RectTransform"}, {"type": "Toggle",
      "onValueChanged": [{"object": "Canvas/Probe", "component": "UiProbe", "operation": "On"}]}]})"));
  Get<Button>("Canvas/Play")->Press();
  Get<Slider>("Canvas/Volume")->SetValue(0.25f);
  Get<Toggle>("Canvas/Full")->SetIsOn(true);
  EXPECT_EQ(Get<UiProbe>("Canvas/Probe")->log,
            (std::vector<std::string>{"clicked", "volume 0.250000", "clicked", "on"}));
  // A binding to an operation nobody declares is refused with the file, object and field.
  EXPECT_FALSE(Load(R"({"name": "Bad", "components": [{"type": "RectTransform"},
      {"type": "Button", "onClick": [{"object": "Canvas", "operation": "Nope"}]}]})"));
}

TEST_F(UiTest, ClickRunsAtTheEndOfTheFrame) {
  ASSERT_TRUE(Load(ButtonJson("Play", 0, 0)));
  Button& play = *Get<Button>("Canvas/Play");
  double clickedAt = -1;
  play.onClick.AddListener([&] { clickedAt = f.engine.time().timeScale(); });
  events().SetSelectedGameObject(&play.gameObject());
  f.Step(1);
  // A component that reads the time scale in the frame of the press still sees the old
  // one: the click (which here sets it) comes after every Update.
  play.onClick.AddListener([&] { f.engine.time().SetTimeScale(0); });
  Frame({E::KeyDown(Key::Return)});
  EXPECT_EQ(clickedAt, 1.0);
  EXPECT_EQ(f.engine.time().timeScale(), 0.0f);
}

TEST_F(UiTest, DirectionsMoveToTheNearestWidgetThatWay) {
  // A   B
  // C       D (far right, a little lower)
  //   E     (below C, a little to the right)
  ASSERT_TRUE(Load(ButtonJson("A", -300, 100) + "," + ButtonJson("B", 0, 100) + "," +
                   ButtonJson("C", -300, 0) + "," + ButtonJson("D", 400, -20) + "," +
                   ButtonJson("E", -200, -150)));
  f.Step(1);
  auto select = [&](const char* name) {
    events().SetSelectedGameObject(f.Find(std::string("Canvas/") + name));
  };
  auto selected = [&] { return events().currentSelectedGameObject()->name(); };
  struct NavCase {
    const char* from;
    Key key;
    const char* to;
  };
  const std::vector<NavCase> cases = {
      {"A", Key::RightArrow, "B"}, {"A", Key::DownArrow, "C"}, {"C", Key::RightArrow, "B"},
      {"C", Key::DownArrow, "E"},  {"B", Key::LeftArrow, "A"}, {"E", Key::UpArrow, "C"},
      {"A", Key::UpArrow, "A"},  // nothing above: stays
      {"A", Key::LeftArrow, "A"},
  };
  for (const NavCase& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + std::string(KeyName(c.key)));
    select(c.from);
    Frame({E::KeyDown(c.key)});
    Frame({E::KeyUp(c.key)});
    EXPECT_EQ(selected(), c.to);
  }
  // A widget that is hidden or not interactable is passed over.
  f.Find("Canvas/B")->SetActive(false);
  select("A");
  Frame({E::KeyDown(Key::RightArrow)});
  Frame({E::KeyUp(Key::RightArrow)});
  EXPECT_EQ(selected(), "D");
  // The d-pad and the stick steer too; a held stick repeats after the delay.
  Frame({E::PadConnect(1, "pad")});
  select("A");
  Frame({E::PadDown(1, PadButton::DPadDown)});
  Frame({E::PadUp(1, PadButton::DPadDown)});
  EXPECT_EQ(selected(), "C");
  Frame({E::PadAxisMove(1, PadAxis::LeftY, -0.9f)});  // stick up
  EXPECT_EQ(selected(), "A");
  select("E");
  f.Step(10);  // held, under the repeat delay: no move
  EXPECT_EQ(selected(), "E");
  f.Step(30);  // past it, and one repeat later: E -> C -> A
  EXPECT_EQ(selected(), "A");
}

TEST_F(UiTest, DownFromAWideWidgetGoesToTheSmallOneRightBelowNotTheWideOneFurther) {
  // A form: a wide slider, under its left end a small toggle, and a wide button lower down.
  ASSERT_TRUE(Load(R"(
    {"name": "Slider", "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [300, 34]},
      {"type": "Slider"}]},
    {"name": "Toggle", "components": [{"type": "RectTransform", "anchoredPosition": [-128, 40], "sizeDelta": [44, 44]},
      {"type": "Toggle"}]},
    {"name": "Button", "components": [{"type": "RectTransform", "anchoredPosition": [0, -150], "sizeDelta": [300, 50]},
      {"type": "Button"}]})"));
  f.Step(1);
  events().SetSelectedGameObject(f.Find("Canvas/Slider"));
  Frame({E::KeyDown(Key::DownArrow)});
  Frame({E::KeyUp(Key::DownArrow)});
  EXPECT_EQ(events().currentSelectedGameObject()->name(), "Toggle");
  Frame({E::KeyDown(Key::DownArrow)});
  Frame({E::KeyUp(Key::DownArrow)});
  EXPECT_EQ(events().currentSelectedGameObject()->name(), "Button");
  Frame({E::KeyDown(Key::UpArrow)});
  Frame({E::KeyUp(Key::UpArrow)});
  EXPECT_EQ(events().currentSelectedGameObject()->name(), "Toggle");
}

TEST_F(UiTest, APanelThatBlocksInputKeepsTheWidgetsBehindItOutOfReach) {
  ASSERT_TRUE(Load(ButtonJson("Behind", 0, 100) + "," + ButtonJson("Aside", 500, 100) + R"(,
    {"name": "Question", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]},
      {"type": "Image", "blocksInput": true}],
     "children": [)" +
                   ButtonJson("Keep", 0, -100) + "]}"));
  int behind = 0;
  Get<Button>("Canvas/Behind")->onClick.AddListener([&] { ++behind; });
  f.Step(1);
  Vec2 at = Pixels(Get<RectTransform>("Canvas/Behind")->rect().center());
  Frame({E::PointerMove(at.x, at.y), E::PointerDown(PointerButton::Left)});
  Frame({E::PointerUp(PointerButton::Left)});
  EXPECT_EQ(behind, 0);
  // Up from the question's button: the covered widget is passed over for the one aside.
  events().SetSelectedGameObject(f.Find("Canvas/Question/Keep"));
  Frame({E::KeyDown(Key::UpArrow)});
  Frame({E::KeyUp(Key::UpArrow)});
  EXPECT_EQ(events().currentSelectedGameObject()->name(), "Aside");
  // The question gone, the widget is there again.
  f.Find("Canvas/Question")->SetActive(false);
  Frame({E::PointerMove(at.x + 1, at.y), E::PointerDown(PointerButton::Left)});
  Frame({E::PointerUp(PointerButton::Left)});
  EXPECT_EQ(behind, 1);
}

TEST_F(UiTest, SteeringSwitchesBetweenControllerAndPointer) {
  ASSERT_TRUE(Load(ButtonJson("Play", 0, 0)));
  std::vector<std::string> log;
  events().onControllerInput.AddListener([&] { log.push_back("controller"); });
  events().onPointerInput.AddListener([&] { log.push_back("pointer"); });
  f.Step(1);
  EXPECT_TRUE(events().usingPointer());
  Frame({E::PointerMove(10, 10)});  // already the pointer: no event
  Frame({E::KeyDown(Key::DownArrow)});
  Frame({E::KeyUp(Key::DownArrow)});
  Frame({E::KeyDown(Key::UpArrow)});  // still the controller
  Frame({E::PointerMove(20, 20)});
  Frame({E::PadConnect(0, "pad")});
  Frame({E::PadDown(0, PadButton::Start)});
  EXPECT_EQ(log, (std::vector<std::string>{"controller", "pointer", "controller"}));
  EXPECT_FALSE(events().usingPointer());
}

TEST_F(UiTest, SliderNotifiesNewValuesInRange) {
  ASSERT_TRUE(Load(R"(
    {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
      {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 2, "step": 0.25, "value": 1,
       "fillRect": "Canvas/Volume/Fill"}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
       "anchorMax": [0, 1], "sizeDelta": [0, 0]}]}]})"));
  Slider& s = *Get<Slider>("Canvas/Volume");
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Volume/Fill")->anchorMax.x, 0.5f);
  s.SetValue(1.5f);
  s.SetValue(1.5f);  // unchanged: no notification
  s.SetValue(9);     // clamped to the top
  s.SetValue(std::nanf(""));
  EXPECT_EQ(seen, (std::vector<float>{1.5f, 2.0f, 0.0f}));
  EXPECT_FLOAT_EQ(Get<RectTransform>("Canvas/Volume/Fill")->anchorMax.x, 0.0f);

  // Left and right step it while selected; up does not.
  seen.clear();
  events().SetSelectedGameObject(&s.gameObject());
  f.Step(1);
  Frame({E::KeyDown(Key::RightArrow)});
  Frame({E::KeyUp(Key::RightArrow)});
  Frame({E::KeyDown(Key::RightArrow)});
  Frame({E::KeyUp(Key::RightArrow)});
  Frame({E::KeyDown(Key::LeftArrow)});
  Frame({E::KeyUp(Key::LeftArrow)});
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.25f}));

  // The pointer sets the value where it presses and drags.
  seen.clear();
  UiRect r = s.rect();
  Vec2 at75 = Pixels({r.min.x + r.size.x * 0.75f, r.center().y});
  Vec2 at100 = Pixels({r.max().x + 50, r.center().y});
  Frame({E::PointerMove(at75.x, at75.y), E::PointerDown(PointerButton::Left)});
  Frame({E::PointerMove(at100.x, at100.y)});
  Frame({E::PointerUp(PointerButton::Left)});
  EXPECT_EQ(seen, (std::vector<float>{1.5f, 2.0f}));
}

// The arrow keys step to the next mark of the slider's grid in their direction, from any
// value: off the grid (a value dragged there or stored) as from a mark.
TEST_F(UiTest, ASliderStepsToTheNextMarkOfItsGridFromAnyValue) {
  ASSERT_TRUE(Load(R"(
    {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
      {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 1, "step": 0.1, "value": 0.5}]})"));
  Slider& s = *Get<Slider>("Canvas/Volume");
  events().SetSelectedGameObject(&s.gameObject());
  f.Step(1);
  const struct {
    float from;
    Key key;
    float to;
  } cases[] = {{0.86f, Key::RightArrow, 0.9f}, {0.84f, Key::LeftArrow, 0.8f},  {0.86f, Key::LeftArrow, 0.8f},
               {0.84f, Key::RightArrow, 0.9f}, {0.9f, Key::RightArrow, 1.0f},  {0.9f, Key::LeftArrow, 0.8f},
               {0.3f, Key::RightArrow, 0.4f},  {0.95f, Key::RightArrow, 1.0f}, {1.0f, Key::RightArrow, 1.0f},
               {0.04f, Key::LeftArrow, 0.0f},  {0.0f, Key::LeftArrow, 0.0f}};
  for (const auto& c : cases) {
    s.SetValueWithoutNotify(c.from);
    Frame({E::KeyDown(c.key)});
    Frame({E::KeyUp(c.key)});
    EXPECT_NEAR(s.value, c.to, 1e-5f) << c.from << " " << KeyName(c.key);
  }
}

// A handle in an area of its own, half a handle in from each end of the track: it stays
// inside the track at both ends, and a press maps along that area, under the handle.
TEST_F(UiTest, ASlidersHandleInAnInsetAreaStaysInsideAndUnderThePointer) {
  ASSERT_TRUE(Load(R"(
    {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
      {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 2, "value": 2,
       "handleRect": "Canvas/Volume/Area/Handle"}],
     "children": [{"name": "Area", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                     "anchorMax": [1, 1], "sizeDelta": [-40, 0]}],
                   "children": [{"name": "Handle", "components": [{"type": "RectTransform",
                     "sizeDelta": [40, 40]}, {"type": "Image"}]}]}]})"));
  Slider& s = *Get<Slider>("Canvas/Volume");
  const RectTransform& handle = *Get<RectTransform>("Canvas/Volume/Area/Handle");
  f.Step(1);
  EXPECT_NEAR(handle.rect().max().x, s.rect().max().x, 0.5f);  // at the top, flush with the end
  for (float at : {0.1f, 0.5f, 0.9f}) {
    const UiRect area = Get<RectTransform>("Canvas/Volume/Area")->rect();
    const Vec2 p = Pixels({area.min.x + area.size.x * at, area.center().y});
    Frame({E::PointerMove(p.x, p.y), E::PointerDown(PointerButton::Left)});
    Frame({E::PointerUp(PointerButton::Left)});
    EXPECT_NEAR(s.value, 2 * at, 1e-3f) << at;
    EXPECT_NEAR(handle.rect().center().x, area.min.x + area.size.x * at, 0.5f) << at;
  }
}

TEST_F(UiTest, ToggleFlipsAndShowsItsGraphic) {
  ASSERT_TRUE(Load(R"(
    {"name": "Full", "components": [{"type": "RectTransform", "sizeDelta": [40, 40]}, {"type": "Image"},
      {"type": "Toggle", "isOn": true, "graphic": "Canvas/Full/Check"}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})"));
  Toggle& t = *Get<Toggle>("Canvas/Full");
  std::vector<bool> seen;
  t.onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  EXPECT_TRUE(f.Find("Canvas/Full/Check")->activeSelf());
  events().SetSelectedGameObject(&t.gameObject());
  Frame({E::KeyDown(Key::Space)});
  EXPECT_FALSE(t.isOn);
  EXPECT_FALSE(f.Find("Canvas/Full/Check")->activeSelf());
  t.SetIsOn(false);  // the same value: nothing
  t.SetIsOn(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, ColourSetFadesOnRealTimeWhilePaused) {
  ASSERT_TRUE(Load(R"({"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "normalColor": "#ffffff", "selectedColor": "#000000", "fadeDuration": 0.5}]})"));
  Image& img = *Get<Image>("Canvas/Play");
  f.engine.time().SetTimeScale(0);
  f.Step(1);
  EXPECT_EQ(img.tint(), Color::White());
  events().SetSelectedGameObject(f.Find("Canvas/Play"));
  f.Step(15);  // 0.25 s of real time: halfway
  EXPECT_NEAR(img.tint().r, 0.5f, 0.05f);
  f.Step(20);
  EXPECT_EQ(img.tint(), Color::Black());
  // Off screen and back: the tint is there at once, no fade.
  events().SetSelectedGameObject(nullptr);
  f.Find("Canvas/Play")->SetActive(false);
  f.Find("Canvas/Play")->SetActive(true);
  EXPECT_EQ(img.tint(), Color::White());
}

TEST_F(UiTest, BackGoesToTheMenuOfTheSelectedWidget) {
  ASSERT_TRUE(Load(R"(
    {"name": "Main", "components": [{"type": "RectTransform"}, {"type": "BackAction"}],
     "children": [)" +
                   ButtonJson("Play", 0, 0) +
                   R"(]},
    {"name": "Options", "components": [{"type": "RectTransform"}, {"type": "BackAction"}],
     "children": [)" +
                   ButtonJson("Volume", 0, 0) + "]}"));
  std::vector<std::string> log;
  Get<BackAction>("Canvas/Main")->onBack.AddListener([&] { log.push_back("main"); });
  Get<BackAction>("Canvas/Options")->onBack.AddListener([&] { log.push_back("options"); });
  events().SetSelectedGameObject(f.Find("Canvas/Main/Play"));
  Frame({E::KeyDown(Key::Escape)});
  Frame({E::KeyUp(Key::Escape)});
  // Nothing selected: the last active one.
  events().SetSelectedGameObject(nullptr);
  Frame({E::PadConnect(0, "pad")});
  Frame({E::PadDown(0, PadButton::B)});
  f.Find("Canvas/Options")->SetActive(false);
  Frame({E::KeyDown(Key::Escape)});
  EXPECT_EQ(log, (std::vector<std::string>{"main", "options", "main"}));
}

// A canvas keeps its last layout until something in its branch changes: every kind of
// edit of the branch (and of the canvas's own parents' active flags) brings a new pass,
// edits elsewhere in the scene do not.
TEST_F(UiTest, ACanvasLaysOutAgainAfterEveryEditOfItsBranchAndNoOther) {
  struct Edit {
    const char* what;
    bool reaches;
    std::function<void(gbtest::SceneFixture&)> make;
  };
  const std::vector<Edit> edits = {
      {"a child deactivated", true, [](auto& f) { f.Find("Root/Canvas/Panel")->SetActive(false); }},
      {"a widget's component disabled", true,
       [](auto& f) { f.Find("Root/Canvas/Panel/B")->template GetComponent<Button>()->SetEnabled(false); }},
      {"a component added below", true,
       [](auto& f) { f.Find("Root/Canvas/Panel/B")->template AddComponent<Image>(); }},
      {"a widget destroyed and freed", true,
       [](auto& f) {
         f.engine.Destroy(f.Find("Root/Canvas/Panel/B"));
         f.Step(1);
       }},
      {"an object moved in", true,
       [](auto& f) { f.Find("Other")->transform().SetParent(&f.Find("Root/Canvas/Panel")->transform()); }},
      {"a widget moved out", true,
       [](auto& f) { f.Find("Root/Canvas/Panel/B")->transform().SetParent(&f.Find("Other")->transform()); }},
      {"the canvas's parent switched off and on", true,
       [](auto& f) {
         f.Find("Root")->SetActive(false);
         f.Find("Root")->SetActive(true);
       }},
      {"an object elsewhere deactivated", false, [](auto& f) { f.Find("Other")->SetActive(false); }},
      {"a component added elsewhere", false,
       [](auto& f) { f.Find("Other/Leaf")->template AddComponent<Image>(); }},
      {"an object elsewhere destroyed and freed", false,
       [](auto& f) {
         f.engine.Destroy(f.Find("Other/Leaf"));
         f.Step(1);
       }},
      {"an object elsewhere moved to the root", false,
       [](auto& f) { f.Find("Other/Leaf")->transform().SetParent(nullptr); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    gbtest::SceneFixture f;
    ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Events", "components": [{"type": "EventSystem"}]},
      {"name": "Other", "components": [{"type": "RectTransform"}], "children": [{"name": "Leaf"}]},
      {"name": "Root", "children": [
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
          {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"}],
           "children": [)" + ButtonJson("B", 0, 0) + R"(]}]}]}])")));
    f.Step(2);
    Canvas& canvas = *f.Find("Root/Canvas")->GetComponent<Canvas>();
    for (int i = 0; i < 4 && canvas.LayoutIfChanged();) ++i;
    ASSERT_FALSE(canvas.LayoutIfChanged()) << "settled before the edit";
    e.make(f);
    EXPECT_EQ(canvas.LayoutIfChanged(), e.reaches);
  }
}

// A hidden panel is not watched: changing it brings no pass, and showing it lays it out
// as it now is.
TEST_F(UiTest, APanelChangedWhileHiddenShowsItsNewLayout) {
  ASSERT_TRUE(Load(R"({"name": "Panel", "active": false,
      "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}]})"));
  f.Step(2);
  Canvas& canvas = *Get<Canvas>("Canvas");
  for (int i = 0; i < 4 && canvas.LayoutIfChanged();) ++i;
  RectTransform& panel = *f.Find("Canvas/Panel")->GetComponent<RectTransform>();
  panel.sizeDelta = {200, 100};
  EXPECT_FALSE(canvas.LayoutIfChanged()) << "a hidden panel's change alone laid the canvas out";
  panel.gameObject().SetActive(true);
  f.Step(1);
  EXPECT_EQ(panel.rect().size, (Vec2{200, 100}));
}

TEST_F(UiTest, CanvasDrawsOnceOverEveryCameraInScreenSpace) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
    {"name": "Far", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "backgroundColor": "#0000ff"}]},
    {"name": "Near", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "depth": 1, "clearFlags": "Nothing"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
        "pivot": [0, 1], "sizeDelta": [320, 180]}, {"type": "Image", "color": [1, 0, 0, 0.5]}]}]}])")));
  auto frame = OffscreenTarget::Create(640, 360);
  ASSERT_TRUE(frame);
  f.engine.render()->DrawInto(frame->target(), 1);
  // The canvas is laid out for the 640 x 360 frame (scale 0.5): the half-transparent red
  // box covers the top-left quarter, blended over the blue once, not once per camera.
  Color in = frame->PixelAt(40, 40);
  EXPECT_NEAR(in.r, 0.5f, 0.02f);
  EXPECT_NEAR(in.b, 0.5f, 0.02f);
  Color out = frame->PixelAt(600, 300);
  EXPECT_NEAR(out.r, 0, 0.02f);
  EXPECT_NEAR(out.b, 1, 0.02f);
}

}  // namespace
}  // namespace engine
