// The game-wide event: listener order, removal of the last equal pair, raising over a
// snapshot while listeners change the list, and targets that are gone.
#include "game/core/handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {
namespace {

using Calls = std::vector<std::string>;

class Probe : public engine::Component {
 public:
  Calls* calls = nullptr;
  Handler* handler = nullptr;
  // Weak: a listener must not keep a raw pointer to an object a frame may destroy.
  engine::Ref<Probe> other;
  std::string label;

  void Hit() { calls->push_back(label); }
  void Alt() { calls->push_back(label + ".alt"); }
  virtual void Virtual() { calls->push_back(label + ".virtual"); }
  void RemoveSelf() {
    calls->push_back(label);
    handler->Remove(this, &Probe::RemoveSelf);
  }
  void RemoveOther() {
    calls->push_back(label);
    handler->Remove(other.Get(), &Probe::Hit);
  }
  void AddOther() {
    calls->push_back(label);
    handler->Add(other.Get(), &Probe::Hit);
  }
  void DestroyOther() {
    calls->push_back(label);
    if (Probe* o = other.Get()) engine().Destroy(o);
  }
};

class DerivedProbe : public Probe {
 public:
  void Virtual() override { calls->push_back(label + ".derived"); }
};

class HandlerTest : public ::testing::Test {
 protected:
  template <class T = Probe>
  T* Make(const std::string& label) {
    T* p = e.CreateObject(label)->AddComponent<T>();
    p->calls = &calls;
    p->handler = &h;
    p->label = label;
    return p;
  }
  Calls RaiseAndTake() {
    calls.clear();
    h.Raise();
    return calls;
  }

  engine::Engine e;
  Handler h;
  Calls calls;
};

TEST_F(HandlerTest, EmptyListRaisesNothing) {
  EXPECT_TRUE(h.empty());
  EXPECT_EQ(RaiseAndTake(), Calls{});
  Probe* a = Make("a");
  h.Remove(a, &Probe::Hit);  // not in the list: nothing changes
  EXPECT_EQ(h.size(), 0u);
  EXPECT_EQ(RaiseAndTake(), Calls{});
}

TEST_F(HandlerTest, CallsInAddOrderAndRemovesTheLastEqualPair) {
  Probe* a = Make("a");
  Probe* b = Make("b");
  h.Add(a, &Probe::Hit);
  h.Add(b, &Probe::Hit);
  h.Add(a, &Probe::Hit);
  h.Add(a, &Probe::Alt);
  EXPECT_EQ(RaiseAndTake(), (Calls{"a", "b", "a", "a.alt"}));

  h.Remove(a, &Probe::Hit);  // the later of the two (a, Hit): b now comes after a
  EXPECT_EQ(RaiseAndTake(), (Calls{"a", "b", "a.alt"}));
  h.Remove(b, &Probe::Alt);  // same target, other operation: not in the list
  h.Remove(a, &Probe::Virtual);
  EXPECT_EQ(RaiseAndTake(), (Calls{"a", "b", "a.alt"}));
  h.Remove(a, &Probe::Hit);
  h.Remove(a, &Probe::Hit);  // no longer there
  EXPECT_EQ(RaiseAndTake(), (Calls{"b", "a.alt"}));
  EXPECT_TRUE(h.Contains(a, &Probe::Alt));
  EXPECT_FALSE(h.Contains(a, &Probe::Hit));
}

TEST_F(HandlerTest, VirtualOperationsDispatchAndMatchByMemberFunction) {
  DerivedProbe* d = Make<DerivedProbe>("d");
  h.Add(d, &Probe::Virtual);
  EXPECT_EQ(RaiseAndTake(), Calls{"d.derived"});
  h.Remove(d, &DerivedProbe::Virtual);  // the override is another operation
  EXPECT_EQ(h.size(), 1u);
  h.Remove(d, &Probe::Virtual);
  EXPECT_TRUE(h.empty());
}

TEST_F(HandlerTest, ListenersChangingTheListWhileRaisedSeeTheSnapshot) {
  // a removes itself, b removes c (still called this time), d adds e (called next time).
  Probe* a = Make("a");
  Probe* b = Make("b");
  Probe* c = Make("c");
  Probe* d = Make("d");
  Probe* x = Make("x");
  b->other = c;
  d->other = x;
  h.Add(a, &Probe::RemoveSelf);
  h.Add(b, &Probe::RemoveOther);
  h.Add(c, &Probe::Hit);
  h.Add(d, &Probe::AddOther);
  EXPECT_EQ(RaiseAndTake(), (Calls{"a", "b", "c", "d"}));
  EXPECT_EQ(RaiseAndTake(), (Calls{"b", "d", "x"}));
  EXPECT_EQ(RaiseAndTake(), (Calls{"b", "d", "x", "x"}));
}

TEST_F(HandlerTest, DestroyedTargetsAreNeverCalled) {
  Probe* a = Make("a");
  Probe* b = Make("b");
  Probe* c = Make("c");
  a->other = b;
  h.Add(a, &Probe::DestroyOther);  // b is destroyed during the raise, before its turn
  h.Add(b, &Probe::Hit);
  h.Add(c, &Probe::Hit);
  EXPECT_EQ(RaiseAndTake(), (Calls{"a", "c"}));

  e.Destroy(&c->gameObject());  // the whole object, waiting for the end of the frame
  EXPECT_EQ(RaiseAndTake(), Calls{"a"});
  e.RunFrames(1);  // now freed
  EXPECT_EQ(RaiseAndTake(), Calls{"a"});
  EXPECT_EQ(h.size(), 1u);
}

TEST_F(HandlerTest, LongListsKeepOrderAndRulesAcrossRemovalsAndFreedTargets) {
  // Enough listeners that removed entries and those of freed targets get swept out of the
  // list between raises; the order and the last-equal-pair rule hold throughout.
  std::vector<Probe*> probes;
  for (int i = 0; i < 200; ++i) probes.push_back(Make(std::to_string(i)));
  for (Probe* p : probes) h.Add(p, &Probe::Hit);
  for (Probe* p : probes) h.Add(p, &Probe::Hit);                      // every pair twice: 0..199, 0..199
  for (int i = 0; i < 200; i += 2) h.Remove(probes[i], &Probe::Hit);  // even ones: their second entry
  for (int i = 100; i < 150; ++i) e.Destroy(&probes[i]->gameObject());
  e.RunFrames(1);  // freed without removing themselves
  for (int i = 0; i < 10; ++i) h.Add(probes[i], &Probe::Alt);

  Calls want;
  for (int i = 0; i < 200; ++i)
    if (i < 100 || i >= 150) want.push_back(std::to_string(i));
  for (int i = 1; i < 200; i += 2)
    if (i < 100 || i >= 150) want.push_back(std::to_string(i));
  for (int i = 0; i < 10; ++i) want.push_back(std::to_string(i) + ".alt");
  EXPECT_EQ(RaiseAndTake(), want);
  EXPECT_EQ(h.size(), want.size());
  EXPECT_TRUE(h.Contains(probes[2], &Probe::Hit));
  h.Remove(probes[2], &Probe::Hit);
  EXPECT_FALSE(h.Contains(probes[2], &Probe::Hit));
  // probes[100..149] are freed: asking about them would read freed memory; the raise and
  // the size above show that they are gone from the list.
}

}  // namespace
}  // namespace game
