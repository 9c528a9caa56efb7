// Component types used by the scene file tests, registered under "Test..." names.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/template.h"

namespace gbtest {

// Hooks the probes saw, as "<object name>.<hook>".
inline std::vector<std::string>& Journal() {
  // Being a static inside an inline function, this vector is one object shared by every source
  // file that includes the header. It only grows until somebody empties it, so a test that
  // compares it must clear it first.
  static std::vector<std::string> journal;
  return journal;
}

// Loop has the value 7 although it is the second mode, so its value and its place in the name
// table differ.
enum class ProbeMode : int { Once = 0, Loop = 7 };

// Carries one field of each kind a scene file can fill, and notes its lifecycle hooks in the
// journal under its object's name.
class TestProbe : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<TestProbe>& f) {
    // The strings are the keys a scene file uses, so renaming one breaks the JSON in the tests. A
    // key that is left out keeps the member's initial value. speedAtAwake and targetAtAwake are
    // not declared, because Awake fills them.
    f.Field("speed", &TestProbe::speed)
        .Field("count", &TestProbe::count)
        .Field("on", &TestProbe::on)
        .Field("label", &TestProbe::label)
        .Field("offset", &TestProbe::offset)
        .Field("point", &TestProbe::point)
        .Field("tint", &TestProbe::tint)
        .Enum("mode", &TestProbe::mode, {{"once", ProbeMode::Once}, {"loop", ProbeMode::Loop}})
        .Field("values", &TestProbe::values)
        .Field("target", &TestProbe::target)
        .Field("targets", &TestProbe::targets)
        .Field("partner", &TestProbe::partner)
        .Field("spawn", &TestProbe::spawn)
        .Asset("image", &TestProbe::image)
        .Scene("next", &TestProbe::next);
  }
  float speed = 1;
  int count = 0;
  bool on = false;
  std::string label;
  engine::Vec2 offset;
  // A non-zero default, so a point that was left alone differs from one read as 0, 0, 0.
  engine::Vec3 point{9, 9, 9};
  engine::Color tint;
  ProbeMode mode = ProbeMode::Once;
  std::vector<float> values;
  engine::Ref<engine::GameObject> target;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::Ref<TestProbe> partner;
  engine::TemplateRef spawn;
  std::string image;
  std::string next;

  // What Awake saw: the authored values must already be there.
  float speedAtAwake = -1;
  // A plain pointer taken once in Awake. It does not follow later changes to target.
  engine::GameObject* targetAtAwake = nullptr;

 protected:
  void Awake() override {
    speedAtAwake = speed;
    targetAtAwake = target.Get();
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }

 private:
  void Note(const char* hook) { Journal().push_back(gameObject().name() + "." + hook); }
};

// A probe by inheritance: a Ref<TestProbe> accepts it.
class TestProbeChild : public TestProbe {};

// A probe with a field of its own besides its base's.
class TestProbeExtra : public TestProbe {
 public:
  static void DeclareFields(engine::FieldList<TestProbeExtra>& f) {
    // The base's fields are declared through a view of the same list, then the own one is added.
    // Without these two lines "speed" and the rest would not be declared for this type.
    auto base = f.As<TestProbe>();
    TestProbe::DeclareFields(base);
    f.Field("extra", &TestProbeExtra::extra);
  }
  int extra = 0;
};

class TestOther : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<TestOther>& f) { f.Field("weight", &TestOther::weight); }
  float weight = 0;
};

// A component that cannot work without its target.
class TestNeedy : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<TestNeedy>& f) {
    // Required applies to the field just before it in the chain, so target must be given and
    // weight may be left out.
    f.Field("target", &TestNeedy::target).Required().Field("weight", &TestNeedy::weight);
  }
  engine::Ref<engine::GameObject> target;
  float weight = 0;
};

// Copies its template once, in its first Update, at `at` rotated by `angle`.
class TestSpawner : public engine::Component {
 public:
  static void DeclareFields(engine::FieldList<TestSpawner>& f) {
    f.Field("spawn", &TestSpawner::spawn).Field("at", &TestSpawner::at).Field("angle", &TestSpawner::angle);
  }
  engine::TemplateRef spawn;
  engine::Vec3 at;
  float angle = 0;
  // Also serves as the "already done" mark: it stays null when a copy is refused, and the next
  // Update then tries again.
  engine::GameObject* made = nullptr;
  std::vector<std::string> journalAfterCopy;

 protected:
  void Update() override {
    if (made) return;
    made = engine::Instantiate(engine(), spawn, at, angle);
    // Taken right after Instantiate returns, so it shows which hooks ran inside the call and not
    // those of a later frame.
    journalAfterCopy = Journal();
  }
};

// Must run before a scene or template that names one of these types is loaded. The test fixture
// calls it for each test, so the same names get registered repeatedly.
inline void RegisterTestTypes() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<TestProbe>("TestProbe");
  r.Register<TestProbeChild>("TestProbeChild");
  r.Register<TestProbeExtra>("TestProbeExtra");
  r.Register<TestOther>("TestOther");
  r.Register<TestSpawner>("TestSpawner");
  r.Register<TestNeedy>("TestNeedy");
}

}  // namespace gbtest
