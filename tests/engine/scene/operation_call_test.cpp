// Operations declared next to fields, bound in files and called by name: resolution at
// load, the argument kinds, calls whose target went away, and what the check refuses.
#include "engine/scene/operation_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "support/scene_fixture.h"

namespace gbtest {
namespace {

// The target of the calls. Its four operations take nothing, a number, a bool and a string. Their
// order of declaration matters: the unknown_operation case expects the message to list them as
// Ping, Add, Set, Say.
class OpCounter : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<OpCounter>& f) {
    f.Field("total", &OpCounter::total)
        .Operation("Ping", &OpCounter::Ping)
        .Operation("Add", &OpCounter::Add)
        .Operation("Set", &OpCounter::Set)
        .Operation("Say", &OpCounter::Say);
  }
  float total = 0;
  // Unlike total, these three are not declared as fields, so a scene file cannot set them; they
  // change through the operations.
  int pings = 0;
  bool flag = false;
  std::string said;
  void Ping() { ++pings; }
  void Add(float v) { total += v; }
  void Set(bool v) { flag = v; }
  void Say(const std::string& s) { said = s; }
};

// Holds calls as ordinary fields, one single and one list, so that a file can bind both forms.
class OpButton : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<OpButton>& f) {
    f.Field("onClick", &OpButton::onClick).Field("onChange", &OpButton::onChange);
  }
  engine::OperationCall onClick;
  std::vector<engine::OperationCall> onChange;
};

// Registers both component types before a test body runs, since loading a scene looks them up by
// name. The scene fixture f is already constructed at that point.
struct OperationCallTest : ::testing::Test {
  OperationCallTest() {
    engine::ComponentRegistry::Get().Register<OpCounter>("TestOpCounter");
    engine::ComponentRegistry::Get().Register<OpButton>("TestOpButton");
  }
  SceneFixture f;
  // The path must name an object of the loaded scene, as the result of Find is dereferenced at
  // once.
  OpCounter* Counter(const char* path) { return f.Find(path)->GetComponent<OpCounter>(); }
  OpButton* Button(const char* path) { return f.Find(path)->GetComponent<OpButton>(); }
};

// The bindings give less and less: onClick names object, component and operation; the Set and Say
// entries leave out the component, which is found by the operation's name; the Ping entry leaves
// out the object too and so means the button's own object.
TEST_F(OperationCallTest, BoundCallsReachTheirOperationWithAuthoredOrLiveArguments) {
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
    {"name": "Menu", "components": [{"type": "TestOpCounter"}]},
    {"name": "Button", "components": [
      {"type": "TestOpCounter"},
      {"type": "TestOpButton",
       "onClick": {"object": "Menu", "component": "TestOpCounter", "operation": "Add", "argument": 2.5},
       "onChange": [{"object": "Menu", "operation": "Set"},
                    {"operation": "Ping"},
                    {"object": "Menu", "operation": "Say", "argument": "hello"}]}]}])")));
  OpCounter* menu = Counter("Menu");
  OpCounter* own = Counter("Button");
  OpButton* b = Button("Button");
  EXPECT_EQ(b->onClick.Describe(), "TestOpCounter.Add");

  // Running total: 0 + 2.5 authored = 2.5, + 4 live = 6.5, + 2.5 authored again = 9, because a
  // bool cannot stand in for a number.
  EXPECT_TRUE(b->onClick.Invoke());
  EXPECT_FLOAT_EQ(menu->total, 2.5f);
  EXPECT_TRUE(b->onClick.Invoke(4.0f));  // a slider's value replaces the authored one
  EXPECT_FLOAT_EQ(menu->total, 6.5f);
  EXPECT_TRUE(b->onClick.Invoke(true));  // not a number: the authored argument
  EXPECT_FLOAT_EQ(menu->total, 9.0f);

  EXPECT_TRUE(b->onChange[0].Invoke(true));
  EXPECT_TRUE(menu->flag);
  EXPECT_TRUE(b->onChange[0].Invoke());  // nothing authored: the kind's default
  EXPECT_FALSE(menu->flag);
  // Both objects carry a TestOpCounter, so the two counts show which one the entry without an
  // object reached.
  EXPECT_TRUE(b->onChange[1].Invoke(0.3f));  // no argument taken: called without one
  EXPECT_EQ(own->pings, 1);
  EXPECT_EQ(menu->pings, 0);
  EXPECT_TRUE(b->onChange[2].Invoke());
  EXPECT_EQ(menu->said, "hello");

  // The target goes away: the call does nothing.
  f.engine.Destroy(f.Find("Menu"));
  // The button itself is not destroyed, so b and its calls can still be used after the frame; just
  // their target is gone.
  f.Step();
  EXPECT_FALSE(b->onClick.bound());
  EXPECT_FALSE(b->onClick.Invoke());
}

TEST_F(OperationCallTest, CodeBindsAndCallsByName) {
  engine::GameObject* o = f.engine.CreateObject("O");
  // The registry creates by name, so the cast relies on the fixture having registered OpCounter
  // under this one.
  auto* c = static_cast<OpCounter*>(
      o->AttachUnawoken(engine::ComponentRegistry::Get().Find("TestOpCounter")->Create()));
  f.engine.WakeTree(o);
  engine::OperationCall call;
  // A call that was never bound answers false and does nothing.
  EXPECT_FALSE(call.Invoke());
  // A refused Bind leaves the call object usable: the same one is bound successfully two lines
  // further on.
  EXPECT_FALSE(call.Bind(c, "Add", engine::OperationArg::Text("x")));  // wrong kind
  EXPECT_FALSE(call.Bind(c, "Nope"));
  ASSERT_TRUE(call.Bind(c, "Add", engine::OperationArg::Number(1)));
  call.Invoke();
  EXPECT_FLOAT_EQ(c->total, 1);

  engine::LogCapture log;
  EXPECT_TRUE(engine::CallOperation(*c, "Say", engine::OperationArg::Text("hi")));
  EXPECT_EQ(c->said, "hi");
  // Unlike a bound Set, which falls back to false when no value is given, a string operation
  // called by name is refused without its text.
  EXPECT_FALSE(engine::CallOperation(*c, "Say"));  // needs its string
  EXPECT_FALSE(engine::CallOperation(*c, "Missing"));
  EXPECT_EQ(log.CountPrefix("No operation \"Missing\" on component \"TestOpCounter\""), 1);
}

// One refused binding: call is the raw JSON put in as the value of onClick.
struct BadCall {
  const char* name;
  const char* call;
  const char* message;  // expected inside the refusal
};
// GoogleTest finds this overload through the argument's namespace and prints a case by its name
// instead of its raw bytes.
void PrintTo(const BadCall& c, std::ostream* os) {
  *os << c.name;
}

// OperationCallTest is a plain test fixture, so the parameter interface is mixed in here to
// provide GetParam.
class OperationCallRefusal : public OperationCallTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(OperationCallRefusal, NamesFileObjectFieldAndWhatIsWrong) {
  engine::LogCapture log;
  // The tail after the spliced value closes, in order, the component, the component list, the
  // object and the object list.
  std::string scene = std::string(R"([{"name": "Menu", "components": [{"type": "TestOpCounter"}]},
    {"name": "Button", "components": [{"type": "TestOpButton", "onClick": )") +
                      GetParam().call + "}]}]";
  EXPECT_FALSE(f.LoadScene(SceneFixture::Scene(scene)));
  const std::string prefix =
      R"(scenes/Test.json: object "Button": component "TestOpButton": field "onClick": )";
  bool found = false;
  // rfind with position 0 can match at the start alone, so this is a prefix test. The reason may
  // stand anywhere in the line, and one matching line is enough.
  for (const std::string& l : log.Lines())
    found |= l.rfind(prefix, 0) == 0 && l.find(GetParam().message) != std::string::npos;
  EXPECT_TRUE(found) << "wanted: " << prefix << "..." << GetParam().message << "\ngot:\n"
                     << (log.Lines().empty() ? "" : log.Lines()[0]);
}

// The cases depend on the scene built by the test: Menu has just a TestOpCounter, so asking it for
// the registered TestOpButton is refused, and no object is called "Nowhere". A new case needs a
// unique name made of letters, digits and underscores, and a message fragment that follows the
// common prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperationCallRefusal,
    ::testing::Values(BadCall{"unknown_operation",
                              R"({"object": "Menu", "component": "TestOpCounter", "operation": "Boom"})",
                              "operation \"Boom\": component \"TestOpCounter\" declares no such operation "
                              "(it declares: Ping, Add, "
                              "Set, Say)"},
                      BadCall{"nobody_declares_it", R"({"object": "Menu", "operation": "Boom"})",
                              "operation \"Boom\": no component of the object declares it"},
                      BadCall{"component_missing",
                              R"({"object": "Menu", "component": "TestOpButton", "operation": "Ping"})",
                              "the object has no component \"TestOpButton\""},
                      BadCall{"dangling_object", R"({"object": "Nowhere", "operation": "Ping"})",
                              "dangling reference: no object \"Nowhere\""},
                      BadCall{"wrong_argument_kind",
                              R"({"object": "Menu", "operation": "Add", "argument": "two"})",
                              "\"argument\": the operation takes a number, got a string"},
                      BadCall{"argument_not_taken",
                              R"({"object": "Menu", "operation": "Ping", "argument": 1})",
                              "operation \"Ping\" takes no argument"},
                      BadCall{"no_operation_name", R"({"object": "Menu"})",
                              "\"operation\": expected the name of an operation"},
                      BadCall{"unknown_key", R"({"object": "Menu", "operation": "Ping", "when": 1})",
                              "unknown key \"when\""}));

}  // namespace
}  // namespace gbtest
