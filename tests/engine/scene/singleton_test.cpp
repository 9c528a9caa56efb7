/*
 * Checks how a component type keeps a single reachable instance, under two policies: the first
 * holder stays and later ones are destroyed, or the newest takes over. Both probe types claim
 * their place in Awake, which runs inside AddComponent, so a test can look at the result right
 * after Add returns. The instances are static members, yet what they read depends on the current
 * engine. The later tests therefore create and end engines in different orders and check which
 * instance is visible.
 */
#include "engine/scene/singleton.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"

namespace gbtest {
namespace {

class FirstWins : public engine::Component {
 public:
  static engine::Singleton<FirstWins> instance;
  // The result tells whether this component got the place. For a refused one the object is already
  // marked destroyed when the call returns, but the member can still be written.
  void Awake() override { kept = instance.KeepFirstOrDestroy(this); }
  bool kept = false;
};
engine::Singleton<FirstWins> FirstWins::instance;

class NewestWins : public engine::Component {
 public:
  static engine::Singleton<NewestWins> instance;
  void Awake() override { instance.TakeNewest(this); }
};
engine::Singleton<NewestWins> NewestWins::instance;

template <class T>
T* Add(engine::Engine& e, const char* name) {
  return e.CreateObject(name)->AddComponent<T>();
}

TEST(SingletonTest, TheFirstOneWinsAndALaterCopyDestroysItsObject) {
  engine::Engine e;
  FirstWins* first = Add<FirstWins>(e, "First");
  FirstWins* copy = Add<FirstWins>(e, "Copy");
  EXPECT_TRUE(first->kept);
  EXPECT_FALSE(copy->kept);
  // The mark is set at once, while the object itself goes in the next Frame. The copy pointer must
  // not be used after that.
  EXPECT_TRUE(copy->gameObject().destroyed());
  EXPECT_EQ(FirstWins::instance.Get(), first);
  e.Frame(0.02f);
  EXPECT_EQ(e.Find("Copy", true), nullptr);
  EXPECT_EQ(FirstWins::instance.Get(), first);

  // Once the holder is on its way out, the next one takes the place.
  e.Destroy(&first->gameObject());
  // There is no Frame between Destroy and this line: a holder that is merely marked destroyed no
  // longer blocks the place.
  FirstWins* next = Add<FirstWins>(e, "Next");
  EXPECT_TRUE(next->kept);
  EXPECT_EQ(FirstWins::instance.Get(), next);
}

TEST(SingletonTest, TheNewestOneWinsAndTheInstanceReadsEmptyOnceDestroyed) {
  engine::Engine e;
  NewestWins* a = Add<NewestWins>(e, "A");
  EXPECT_EQ(NewestWins::instance.Get(), a);
  NewestWins* b = Add<NewestWins>(e, "B");
  EXPECT_EQ(NewestWins::instance.Get(), b);
  // Taking over only moves the instance, and the older object lives on.
  EXPECT_FALSE(a->gameObject().destroyed());
  e.Destroy(&b->gameObject());
  e.Frame(0.02f);
  // The place does not fall back to A, which is still alive.
  EXPECT_FALSE(NewestWins::instance);
}

TEST(SingletonTest, TwoEnginesInOneProcessKeepTheirOwnInstances) {
  FirstWins* outer = nullptr;
  {
    engine::Engine one;
    outer = Add<FirstWins>(one, "One");
    {
      engine::Engine two;  // the current engine while it lives
      // Engine one has a holder, but the read goes to engine two, which has none yet.
      EXPECT_FALSE(FirstWins::instance);
      FirstWins* inner = Add<FirstWins>(two, "Two");
      EXPECT_TRUE(inner->kept);
      EXPECT_EQ(FirstWins::instance.Get(), inner);
    }
    // With two gone, one is current again and its holder is as it was.
    EXPECT_EQ(FirstWins::instance.Get(), outer);
  }
  // A new run starts with nothing, without anyone resetting anything.
  engine::Engine three;
  EXPECT_FALSE(FirstWins::instance);
  EXPECT_FALSE(NewestWins::instance);
}

TEST(SingletonTest, TheCurrentEngineIsTheNewestAliveWhateverOrderEnginesEndIn) {
  // A test that replaces its run makes the new engine before the old one goes.
  auto old = std::make_unique<engine::Engine>();
  auto next = std::make_unique<engine::Engine>();
  NewestWins* mine = Add<NewestWins>(*next, "Mine");
  // The older engine ends first, so the current one must stay the newer, not become empty or the
  // one that just ended.
  old.reset();
  ASSERT_TRUE(engine::Engine::HasCurrent());
  EXPECT_EQ(&engine::Engine::Current(), next.get());
  EXPECT_EQ(NewestWins::instance.Get(), mine);
  next.reset();
  EXPECT_FALSE(engine::Engine::HasCurrent());
  // Reading the instance with no engine alive is allowed and gives empty.
  EXPECT_FALSE(NewestWins::instance);
}

}  // namespace
}  // namespace gbtest
