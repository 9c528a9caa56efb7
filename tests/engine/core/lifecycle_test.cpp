/*
 * Tests the order in which the engine calls component hooks, and what edits to the object tree do
 * to that order. Many tests attach probes that write their hooks into a shared journal, run frames
 * by hand, and compare the journal emptied by Take() with the exact expected sequence. Together
 * they pin one frame's order: fixed physics steps, then Start for new components, then Update in
 * creation order, then the freeing of destroyed objects. Others check kept search results,
 * transforms, tags and the physics steps after a scene load against values worked out separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Records every hook it receives into a shared journal, tagged with its label.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  int updates = 0;
  int fixedUpdates = 0;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  // Counted but not journalled: the number of fixed steps varies from frame to frame, and entries
  // here would upset the expected sequences.
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal_->push_back(label_ + "." + what); }
  std::vector<std::string>* journal_;
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  // Hands back the journal and leaves it empty, so each check sees only the hooks since the last
  // call.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, CreationThenEnableThenStartBeforeTheFirstUpdate) {
  GameObject* o = engine.CreateObject("a");
  o->AddComponent<Probe>(&journal, "a");
  // Awake and OnEnable run inside AddComponent; Start waits for the next frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update"}));
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update"}));
}

TEST_F(LifecycleTest, DeactivateAndReactivateRunDisableAndEnableWithoutASecondStart) {
  GameObject* parent = engine.CreateObject("p");
  GameObject* child = engine.CreateObject("c");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Probe>(&journal, "c");
  engine.Frame(1 / 60.f);
  Take();

  // Switching the parent off reaches the child through activeInHierarchy, while the child's own
  // activeSelf flag stays set; that flag is what lets the child come back with its parent.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
  engine.Frame(1 / 60.f);
  EXPECT_TRUE(Take().empty()) << "an inactive object gets no Update";

  parent->SetActive(true);
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "c.Update"}));
}

TEST_F(LifecycleTest, ComponentOnAnInactiveObjectIsCreatedButStartsOnlyWhenShown) {
  GameObject* o = engine.CreateObject("a");
  o->SetActive(false);
  o->AddComponent<Probe>(&journal, "a");
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake"}));
  o->SetActive(true);
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadEmpty) {
  GameObject* parent = engine.CreateObject("p");
  GameObject* child = engine.CreateObject("c");
  child->transform().SetParent(&parent->transform());
  Probe* probe = child->AddComponent<Probe>(&journal, "c");
  // Refs, unlike the raw pointers, can still be asked once the objects are freed; they then read
  // as empty.
  Ref<GameObject> childRef(child);
  Ref<Probe> probeRef(probe);
  engine.Frame(1 / 60.f);
  Take();

  engine.Destroy(parent);
  EXPECT_TRUE(childRef) << "still alive until the end of the frame";
  // Reading through probe is allowed here only because freeing waits for the end of the next
  // Frame.
  EXPECT_FALSE(probe->isActiveAndEnabled()) << "but it stops receiving callbacks at once";
  engine.Frame(1 / 60.f);
  // Destroying the parent took the child with it, and no c.Update appears because the probe was
  // already cut off when the frame began.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(engine.Find("c", true), nullptr);
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectAndSiblingsRunning) {
  GameObject* o = engine.CreateObject("a");
  Probe* first = o->AddComponent<Probe>(&journal, "first");
  Probe* second = o->AddComponent<Probe>(&journal, "second");
  engine.Frame(1 / 60.f);
  Take();
  engine.Destroy(first);
  EXPECT_EQ(o->GetComponent<Probe>(), second) << "a destroyed component is no longer found";
  engine.Frame(1 / 60.f);
  // The hooks of the destroyed component come after second.Update, because the teardown runs at
  // the end of the frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"second.Update", "first.OnDisable", "first.OnDestroy"}));
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"second.Update"}));
  EXPECT_EQ(o->components().size(), 1u);
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderAndNewComponentsWaitForTheNextFrame) {
  class Spawner : public Component {
   public:
    explicit Spawner(std::vector<std::string>* j) : j_(j) {}

   protected:
    void Update() override {
      if (!spawned_) {
        spawned_ = true;
        engine().CreateObject("late")->AddComponent<Probe>(j_, "late");
      }
    }

   private:
    std::vector<std::string>* j_;
    bool spawned_ = false;
  };
  engine.CreateObject("a")->AddComponent<Probe>(&journal, "a");
  engine.CreateObject("s")->AddComponent<Spawner>(&journal);
  engine.CreateObject("b")->AddComponent<Probe>(&journal, "b");
  Take();
  engine.Frame(1 / 60.f);
  // All pending Starts run before the first Update, so b.Start precedes a.Update. late.Awake and
  // late.OnEnable fall between a and b, at the spawner's turn; the spawner itself writes nothing.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "late.Awake", "late.OnEnable",
                                              "b.Update"}));
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "a.Update", "b.Update", "late.Update"}));
}

TEST_F(LifecycleTest, ComponentsSwitchedDuringAPassAreCalledWhenTheirTurnFindsThemOn) {
  // During the frame pass, the switcher turns on a component after it (called this
  // frame), turns off one after it (not called) and turns on one before it (its turn has
  // passed: next frame). Re-enabled components keep their place in creation order.
  class Switcher : public Component {
   public:
    std::vector<Component*> enable, disable;
    std::vector<std::string>* j = nullptr;

   protected:
    void Update() override {
      j->push_back("s.Update");
      for (Component* c : enable) c->SetEnabled(true);
      for (Component* c : disable) c->SetEnabled(false);
      enable.clear();
      disable.clear();
    }
  };
  Probe* before = engine.CreateObject("a")->AddComponent<Probe>(&journal, "a");
  Switcher* s = engine.CreateObject("s")->AddComponent<Switcher>();
  s->j = &journal;
  Probe* b = engine.CreateObject("b")->AddComponent<Probe>(&journal, "b");
  Probe* c = engine.CreateObject("c")->AddComponent<Probe>(&journal, "c");
  Probe* d = engine.CreateObject("d")->AddComponent<Probe>(&journal, "d");
  // A first frame gets the Start calls out of the way, so the frames below show only switching and
  // updates.
  engine.Frame(1 / 60.f);
  before->SetEnabled(false);
  b->SetEnabled(false);
  Take();
  s->enable = {b, before};
  s->disable = {c};
  engine.Frame(1 / 60.f);
  // a is turned on but its turn before s has gone by, and c is turned off before its turn, so
  // neither updates. The order of the three hooks is that of the switcher's loops: enable b,
  // enable a, disable c.
  EXPECT_EQ(Take(), (std::vector<std::string>{"s.Update", "b.OnEnable", "a.OnEnable", "c.OnDisable",
                                              "b.Update", "d.Update"}));
  c->SetEnabled(true);
  // Off and on again with no frame between still calls both hooks, and d keeps its place after c.
  d->gameObject().SetActive(false);
  d->gameObject().SetActive(true);
  engine.Frame(1 / 60.f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable", "d.OnDisable", "d.OnEnable", "a.Update",
                                              "s.Update", "b.Update", "c.Update", "d.Update"}));
}

TEST_F(LifecycleTest, OnlyOverriddenHooksRunAndManySwitchedComponentsKeepCreationOrder) {
  // Classes with one hook each, one through a base class; a class with none is simply
  // never called. Switching many of them off and on again keeps creation order.
  struct Counts {
    std::vector<std::string> updates;
    int fixed = 0;
  };
  class UpdateOnly : public Component {
   public:
    Counts* n = nullptr;
    std::string label;

   protected:
    void Update() override { n->updates.push_back(label); }
  };
  class FromBase : public UpdateOnly {};
  class FixedOnly : public Component {
   public:
    Counts* n = nullptr;

   protected:
    void FixedUpdate() override { ++n->fixed; }
  };
  class Neither : public Component {};
  Counts n;
  std::vector<UpdateOnly*> all;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = engine.CreateObject("o" + std::to_string(i));
    UpdateOnly* u = i % 3 ? o->AddComponent<UpdateOnly>() : o->AddComponent<FromBase>();
    // n and label are set after AddComponent, which is early enough because the hooks that read
    // them first run in a frame.
    u->n = &n;
    u->label = std::to_string(i);
    all.push_back(u);
    o->AddComponent<FixedOnly>()->n = &n;
    o->AddComponent<Neither>();
  }
  // 0.02 s frames give one fixed step each, so both hooks run 3 * 300 times.
  engine.RunFrames(3, 0.02f);
  EXPECT_EQ(n.fixed, 3 * 300);
  EXPECT_EQ(n.updates.size(), 3u * 300);
  for (int i = 0; i < 300; i += 2) all[i]->gameObject().SetActive(false);
  n = {};
  engine.Frame(0.02f);  // the switched-off half leaves holes that get squeezed out
  EXPECT_EQ(n.updates.size(), 150u);
  EXPECT_EQ(n.fixed, 150);
  // Re-enabling in the order 298, 296, ... 0 means that simply appending the returning components
  // would give the wrong order.
  for (int i = 298; i >= 0; i -= 2) all[i]->gameObject().SetActive(true);  // back in reverse order
  n = {};
  engine.Frame(0.02f);
  std::vector<std::string> want;
  for (int i = 0; i < 300; ++i) want.push_back(std::to_string(i));
  EXPECT_EQ(n.updates, want);
  EXPECT_EQ(n.fixed, 300);
}

TEST(ComponentHooks, OverridesAreReadFromTheClassThroughItsBases) {
  class UpdateOnly : public Component {
   protected:
    void Update() override {}
  };
  class FromBase : public UpdateOnly {};
  class Contacts : public FromBase {
   protected:
    void OnCollisionEnter2D(const Collision2D&) override {}
  };
  class Neither : public Component {};
  // The result is a mask with a bit for each hook the class leaves at the base version; a class
  // that overrides none of the three has all three bits.
  EXPECT_EQ(MissingHooks<Neither>(), kUpdateHook | kFixedUpdateHook | kCollisionEnterHook);
  EXPECT_EQ(MissingHooks<UpdateOnly>(), kFixedUpdateHook | kCollisionEnterHook);
  EXPECT_EQ(MissingHooks<FromBase>(), kFixedUpdateHook | kCollisionEnterHook);
  EXPECT_EQ(MissingHooks<Contacts>(), kFixedUpdateHook);
}

TEST_F(LifecycleTest, OverridesThatCallTheBaseHookKeepBeingCalled) {
  class CallsBase : public Component {
   public:
    int updates = 0, fixedUpdates = 0;

   protected:
    void Update() override {
      // The base version runs inside the override. If that call were taken to mean that the hook
      // is not overridden, the counts below would stop short of 5.
      Component::Update();
      ++updates;
    }
    void FixedUpdate() override {
      Component::FixedUpdate();
      ++fixedUpdates;
    }
  };
  auto* c = engine.CreateObject("a")->AddComponent<CallsBase>();
  engine.RunFrames(5, 0.02f);
  EXPECT_EQ(c->updates, 5);
  EXPECT_EQ(c->fixedUpdates, 5);
}

TEST_F(LifecycleTest, ComponentsMadeDuringPhysicsStartAndUpdateInTheSameFrame) {
  // A FixedUpdate (as a contact callback may) adds a component: it starts after the
  // physics steps and gets its first Update in the same frame, not one frame later.
  class Spawner : public Component {
   public:
    std::vector<std::string>* journal = nullptr;

   protected:
    void FixedUpdate() override {
      if (!spawned_) gameObject().AddComponent<Probe>(journal, "new");
      spawned_ = true;
    }

   private:
    bool spawned_ = false;
  };
  engine.CreateObject("s")->AddComponent<Spawner>()->journal = &journal;
  // One 0.02 s frame holds one fixed step, which adds the probe before the frame's Starts and
  // Updates are run.
  engine.Frame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"new.Awake", "new.OnEnable", "new.Start", "new.Update"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndStopAtTimeScaleZero) {
  Probe* p = engine.CreateObject("a")->AddComponent<Probe>(&journal, "a");
  engine.RunFrames(60, 1 / 60.f);
  EXPECT_EQ(p->fixedUpdates, 50) << "one second of 0.02 s steps";
  engine.time().SetTimeScale(0);
  engine.RunFrames(30, 1 / 60.f);
  EXPECT_EQ(p->fixedUpdates, 50);
  EXPECT_EQ(p->updates, 90) << "frames still run while paused";
  engine.time().SetTimeScale(1);
  // Without the cap, a 1 s frame would owe 50 steps of 0.02 s.
  engine.Frame(1.0f);  // a long stall runs at most the catch-up cap
  EXPECT_EQ(p->fixedUpdates, 50 + engine.time().maxStepsPerFrame());
}

// FindComponent and FindComponents keep their answers between edits of the tree; after
// every kind of edit they answer as a fresh walk over the objects would.
TEST(FindComponentTest, KeptAnswersFollowEveryEditOfTheTree) {
  struct Marker : Component {};
  struct Edit {
    const char* what;
    std::function<void(Engine&, std::vector<GameObject*>&)> make;
  };
  const std::vector<Edit> edits = {
      {"a component added to a new object",
       [](Engine& e, std::vector<GameObject*>& o) { e.CreateObject("d")->AddComponent<Marker>(); }},
      {"the first one deactivated", [](Engine&, std::vector<GameObject*>& o) { o[0]->SetActive(false); }},
      {"its parent deactivated", [](Engine&, std::vector<GameObject*>& o) { o[2]->SetActive(false); }},
      {"moved under an inactive object",
       [](Engine& e, std::vector<GameObject*>& o) {
         GameObject* off = e.CreateObject("off");
         off->SetActive(false);
         o[0]->transform().SetParent(&off->transform());
       }},
      {"the first one destroyed", [](Engine& e, std::vector<GameObject*>& o) { e.Destroy(o[0]); }},
      {"a component destroyed",
       [](Engine& e, std::vector<GameObject*>& o) { e.Destroy(o[1]->GetComponent<Marker>()); }},
      {"destroyed and freed",
       [](Engine& e, std::vector<GameObject*>& o) {
         e.Destroy(o[1]);
         // The frame frees b, so a kept answer still holding its markers would point at freed
         // components.
         e.Frame(1.0f / 60);
       }},
      {"a component disabled (still found)",
       [](Engine&, std::vector<GameObject*>& o) { o[0]->GetComponent<Marker>()->SetEnabled(false); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    Engine e;
    // o[0] comes first in creation order and stands alone; o[1] goes under o[2], so that switching
    // o[2] off hides two markers.
    std::vector<GameObject*> o{e.CreateObject("a"), e.CreateObject("b"), e.CreateObject("parent")};
    o[0]->AddComponent<Marker>();
    o[1]->AddComponent<Marker>();
    o[1]->transform().SetParent(&o[2]->transform());
    o[1]->AddComponent<Marker>();  // two on one object
    // Asked before the edit, so that there are kept answers to go stale.
    ASSERT_EQ(e.FindComponents<Marker>().size(), 3u);
    ASSERT_EQ(e.FindComponent<Marker>(), o[0]->GetComponent<Marker>());
    (void)e.FindComponents<Marker>(true);
    (void)e.FindComponent<Marker>(true);
    edit.make(e, o);
    for (bool includeInactive : {false, true}) {
      std::vector<Marker*> fresh;
      // Works out the expected answer without the search under test: objects in engine order,
      // leaving out destroyed ones, which stay in the list until the frame ends, and inactive ones
      // unless asked for.
      for (const auto& obj : e.objects())
        if (!obj->destroyed() && (includeInactive || obj->activeInHierarchy()))
          for (Marker* m : obj->GetComponents<Marker>()) fresh.push_back(m);
      EXPECT_EQ(e.FindComponents<Marker>(includeInactive), fresh) << "inactive too: " << includeInactive;
      EXPECT_EQ(e.FindComponent<Marker>(includeInactive), fresh.empty() ? nullptr : fresh.front());
    }
  }
}

TEST(Transform, WorldValuesComposeThroughParentsAndReparentingKeepsTheWorldPose) {
  Engine engine;
  GameObject* parent = engine.CreateObject("p");
  GameObject* child = engine.CreateObject("c");
  parent->transform().SetLocalPosition({2, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  child->transform().SetParent(&parent->transform(), /*keepWorld=*/false);
  child->transform().SetLocalPosition({1, 0, 0.5f});
  // Scale, then rotation, then position: local (1, 0, 0.5) is scaled to (2, 0, 0.5), turned 90
  // degrees to (0, 2, 0.5) and moved by 2 in x to (2, 2, 0.5).
  Vec3 wp = child->transform().position();
  EXPECT_NEAR(wp.x, 2, 1e-5);
  EXPECT_NEAR(wp.y, 2, 1e-5);
  EXPECT_NEAR(wp.z, 0.5f, 1e-5);
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-5);
  EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-5);

  uint64_t before = child->transform().version();
  parent->transform().SetLocalPosition({0, 0, 0});
  EXPECT_GT(child->transform().version(), before) << "a parent's move is a move of the child";

  child->transform().SetParent(nullptr, /*keepWorld=*/true);
  // With the parent now at the origin the child's world y is 2; once detached it has to hold that
  // position and the inherited scale of 2 as its own local values.
  EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-5);
}

TEST(Tags, CompareExactlyAndCaseSensitively) {
  Engine engine;
  GameObject* o = engine.CreateObject("ball");
  o->SetTag("Ball");
  EXPECT_TRUE(o->CompareTag("Ball"));
  EXPECT_FALSE(o->CompareTag("ball"));
  EXPECT_FALSE(o->CompareTag("Ball "));
  EXPECT_EQ(engine.FindWithTag("Ball"), o);
  // The object's name is ball, so a null here also shows that names are not searched as tags.
  EXPECT_EQ(engine.FindWithTag("ball"), nullptr);
}

}  // namespace
}  // namespace engine

namespace gbtest {
namespace {

// A scene load starts the physics steps afresh: after it, the steps fall on the same
// frames as in a program that started with that scene, whatever fraction of a step the
// frames before the load left in the accumulator.
TEST(SceneLoadTest, TheFirstFramesOfASceneStepAsInAFreshStart) {
  // Starts an engine in scene A, runs some frames, loads B and returns how many physics steps each
  // of the next seven frames took. Each call has its own engine, so no remainder carries over from
  // one run to another.
  auto stepsPerFrame = [](int framesBeforeLoad) {
    engine::Engine e;
    e.scenes().SetBuildList({"A", "B"});
    e.scenes().SetBuilder(
        [](engine::Engine&, const std::string&) { return engine::SceneBuild([](engine::Engine&) {}); });
    EXPECT_TRUE(e.scenes().LoadSceneNow("A"));
    for (int i = 0; i < framesBeforeLoad; ++i) e.Frame(1.0f / 60);
    EXPECT_TRUE(e.scenes().LoadScene("B"));
    e.Frame(1.0f / 60);  // the load happens at the end of this frame
    std::vector<uint64_t> steps;
    for (int i = 0; i < 7; ++i) {
      const uint64_t before = e.physics()->stepCount();
      e.Frame(1.0f / 60);
      steps.push_back(e.physics()->stepCount() - before);
    }
    return steps;
  };
  const std::vector<uint64_t> fresh = stepsPerFrame(0);
  // Each frame adds 0.0167 s and a step takes 0.02 s. The first frame falls short; the second
  // holds 0.0333, steps once and leaves 0.0133; the remainder shrinks by 0.0033 a frame until the
  // sixth uses it up, and the seventh falls short again.
  EXPECT_EQ(fresh, (std::vector<uint64_t>{0, 1, 1, 1, 1, 1, 0}));
  // Six frames of 1/60 s make five steps exactly, so the remainder repeats every six frames; 0 to
  // 5 frames before the load cover each phase.
  for (int before : {1, 2, 3, 4, 5})
    EXPECT_EQ(stepsPerFrame(before), fresh) << before << " frames before the load";
}

}  // namespace
}  // namespace gbtest
