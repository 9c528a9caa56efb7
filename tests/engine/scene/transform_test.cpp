/*
 * Checks two promises of Transform. The first is that the world pose it keeps equals one worked
 * out anew from the local values, whatever changed in between; Composed does that work and
 * ExpectKeptEqualsComposed compares the two exactly. The second is that a move puts the watched
 * transforms below it on a MovedTransforms list and leaves others alone. The pose tests read
 * before as well as after a change, because a value that was never read could not go stale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

struct Pose {
  Vec3 position;
  float rotation;
  Vec3 scale;
};

// The world pose composed afresh from the local values up the tree, with no kept values.
Pose Composed(const Transform& t) {
  const Vec3 lp = t.localPosition();
  // A root has no parent to apply, so its world pose is its local one, and the recursion ends
  // here.
  if (!t.parent()) return {lp, t.localRotation(), t.localScale()};
  const Pose p = Composed(*t.parent());
  // The order is scale, turn, then shift. With a parent at (10, 0), scaled by (2, 3) and turned by
  // 90, the local (1, 1) becomes (2, 3), then (-3, 2), then (7, 2). Regrouping these operations
  // may change the last bits of a float and break the exact comparison.
  const Vec2 xy = p.position.xy() + Rotate({lp.x * p.scale.x, lp.y * p.scale.y}, p.rotation);
  // z is simply added, without the parent's scale or turn. Angles add up without wrapping, and
  // scales multiply axis by axis.
  return {{xy, p.position.z + lp.z}, p.rotation + t.localRotation(), p.scale.Scale(t.localScale())};
}

// Kept values must equal the composed ones bit for bit: world hashes depend on them.
void ExpectKeptEqualsComposed(const GameObject& o, const std::string& where) {
  const Transform& t = o.transform();
  const Pose want = Composed(t);
  const Vec3 p = t.position(), s = t.lossyScale();
  // Adds the case and object to any failure below, which would otherwise show bare numbers.
  SCOPED_TRACE(where + ", object " + o.name());
  EXPECT_EQ(p.x, want.position.x);
  EXPECT_EQ(p.y, want.position.y);
  EXPECT_EQ(p.z, want.position.z);
  // worldZ is a separate way to read z and must agree with position.
  EXPECT_EQ(t.worldZ(), want.position.z);
  EXPECT_EQ(t.rotation(), want.rotation);
  EXPECT_EQ(s.x, want.scale.x);
  EXPECT_EQ(s.y, want.scale.y);
  EXPECT_EQ(s.z, want.scale.z);
}

// Objects of every case: a chain a > b > c and a separate root d with child e.
struct Tree {
  // The engine owns the objects; these pointers are good for one case, as each case makes a new
  // engine.
  GameObject *a, *b, *c, *d, *e;
};

struct Case {
  const char* name;
  // Runs once, between a full check before and a full check after.
  std::function<void(Tree&)> change;
};

TEST(TransformCache, KeptWorldPoseEqualsTheComposedOneAfterEveryKindOfChange) {
  // The reads inside some of the changes matter: they bring the kept values up to date halfway, so
  // that the next change has something to outdate.
  const std::vector<Case> cases = {
      {"root moves",
       [](Tree& t) {
         t.a->transform().SetLocalPosition({3.25f, -1.5f, 0.75f});
       }},
      {"root turns", [](Tree& t) { t.a->transform().SetLocalRotation(37.5f); }},
      {"root scales",
       [](Tree& t) {
         t.a->transform().SetLocalScale({1.5f, 0.25f, 2});
       }},
      {"middle moves in world space",
       [](Tree& t) {
         t.b->transform().SetPosition(Vec3{-4, 9, 1});
       }},
      {"middle turns in world space", [](Tree& t) { t.b->transform().SetRotation(-120); }},
      {"leaf moves and turns at once",
       [](Tree& t) {
         t.c->transform().SetPositionAndRotation({0.5f, 0.5f}, 200);
       }},
      {"leaf reparented keeping its world pose",
       [](Tree& t) { t.c->transform().SetParent(&t.e->transform(), /*keepWorld=*/true); }},
      {"middle reparented keeping its local values",
       [](Tree& t) { t.b->transform().SetParent(&t.d->transform(), /*keepWorld=*/false); }},
      {"leaf taken to the root", [](Tree& t) { t.c->transform().SetParent(nullptr, /*keepWorld=*/true); }},
      {"whole chain moved under another root",
       [](Tree& t) { t.a->transform().SetParent(&t.e->transform(), /*keepWorld=*/false); }},
      {"new parent moves after a reparenting",
       [](Tree& t) {
         t.c->transform().SetParent(&t.d->transform(), /*keepWorld=*/false);
         (void)t.c->transform().position();
         // c has already been read under d, so both of these changes must reach it through its new
         // parent.
         t.d->transform().SetLocalRotation(90);
         t.d->transform().SetLocalScale({2, 3, 1});
       }},
      {"old parent moves after a reparenting",
       [](Tree& t) {
         t.c->transform().SetParent(&t.d->transform(), /*keepWorld=*/true);
         (void)t.c->transform().position();
         // c has left b by now, so this move must not alter its pose.
         t.b->transform().SetLocalPosition({100, 100, 100});
       }},
      {"zero scale then back",
       [](Tree& t) {
         // With a's x and y scale at zero, the read puts c at a's own x and y, (1, 2). The pose
         // must come back in full afterwards, which works only if it is rebuilt from local values
         // and not from the collapsed one.
         t.a->transform().SetLocalScale({0, 0, 1});
         (void)t.c->transform().position();
         t.a->transform().SetLocalScale({-1, 2, 1});
       }},
      {"only z read between changes",
       [](Tree& t) {
         (void)t.c->transform().worldZ();
         // Just z has been read so far, yet the whole pose has to be right in the final check. c's
         // z goes from 0.5 + 0.25 - 1 = -0.25 to 0.5 - 3 - 1 = -3.5.
         t.b->transform().SetLocalPosition({1, 1, -3});
         (void)t.c->transform().worldZ();
         t.a->transform().SetLocalRotation(45);
       }},
  };
  for (const Case& cs : cases) {
    Engine engine;
    Tree t{engine.CreateObject("a"), engine.CreateObject("b"), engine.CreateObject("c"),
           engine.CreateObject("d"), engine.CreateObject("e")};
    t.a->transform().SetLocalPosition({1, 2, 0.5f});
    t.a->transform().SetLocalRotation(30);
    t.a->transform().SetLocalScale({2, 2, 1});
    // Parents are set without keeping the world pose, and the local values follow, so the numbers
    // below are exactly what is stored.
    t.b->transform().SetParent(&t.a->transform(), false);
    t.b->transform().SetLocalPosition({1.5f, -0.5f, 0.25f});
    t.b->transform().SetLocalRotation(-15);
    t.b->transform().SetLocalScale({0.5f, 3, 1});
    t.c->transform().SetParent(&t.b->transform(), false);
    t.c->transform().SetLocalPosition({0.3f, 0.7f, -1});
    t.c->transform().SetLocalRotation(10);
    t.d->transform().SetLocalPosition({-5, 5, 2});
    t.d->transform().SetLocalRotation(-60);
    t.e->transform().SetParent(&t.d->transform(), false);
    t.e->transform().SetLocalPosition({2, 0, 0});
    t.e->transform().SetLocalScale({1, -1, 1});
    const std::vector<GameObject*> all{t.a, t.b, t.c, t.d, t.e};
    // Besides checking the setup, this reads every pose, so the change meets values that are
    // already kept.
    for (GameObject* o : all) ExpectKeptEqualsComposed(*o, std::string(cs.name) + " (before)");
    cs.change(t);
    // Goes over all five, including those that the change should leave as they were.
    for (GameObject* o : all) ExpectKeptEqualsComposed(*o, cs.name);
  }
}

TEST(TransformCache, DeepChainsStayExactAndEveryLevelFollowsAMoveOfTheRoot) {
  Engine engine;
  std::vector<GameObject*> chain;
  // The angles add up to 60 * 7 = 420 at the last object, past a full turn, and must not be
  // wrapped.
  for (int i = 0; i < 60; ++i) {
    GameObject* o = engine.CreateObject("n" + std::to_string(i));
    if (!chain.empty()) o->transform().SetParent(&chain.back()->transform(), false);
    o->transform().SetLocalPosition({0.5f, 0.25f, 0.1f});
    o->transform().SetLocalRotation(7);
    chain.push_back(o);
  }
  for (GameObject* o : chain) ExpectKeptEqualsComposed(*o, "built");
  chain.front()->transform().SetLocalRotation(90);
  // Two changes at different depths with no read between them: objects 1 to 29 are affected by the
  // root alone, those below 30 by both.
  chain[30]->transform().SetLocalScale({1.01f, 0.99f, 1});
  for (GameObject* o : chain) ExpectKeptEqualsComposed(*o, "root turned, middle scaled");
}

// A change of a parent must reach what watches the transforms below it (the physics world
// moves their bodies), through any number of levels and after reparenting, and must not
// reach what hangs elsewhere.
TEST(TransformWatch, AParentsMoveReachesTheWatchedTransformsBelowItOnly) {
  Engine engine;
  GameObject* root = engine.CreateObject("root");
  GameObject* mid = engine.CreateObject("mid");
  GameObject* leaf = engine.CreateObject("leaf");
  GameObject* other = engine.CreateObject("other");
  mid->transform().SetParent(&root->transform(), false);
  leaf->transform().SetParent(&mid->transform(), false);
  MovedTransforms moved;
  // Empties the list and returns the names in list order. Entries may be null and are skipped; the
  // others are told that they were taken, so that a later move can put them on the list again.
  auto takeAll = [&moved] {
    std::vector<std::string> names;
    for (Transform* t : moved.items)
      if (t) {
        names.push_back(t->gameObject().name());
        t->TakenFromMoved();
      }
    moved.items.clear();
    return names;
  };
  using Names = std::vector<std::string>;
  // Neither root nor mid is watched, so their moves may show up only as "leaf".
  leaf->transform().Watch(&moved);

  const uint64_t leafBefore = leaf->transform().version();
  other->transform().SetLocalPosition({1, 0, 0});
  EXPECT_EQ(takeAll(), Names{});
  EXPECT_EQ(leaf->transform().version(), leafBefore) << "a move elsewhere changed the leaf's version";

  // The moved object is two levels above the watched one.
  root->transform().SetLocalRotation(10);
  EXPECT_EQ(takeAll(), Names{"leaf"});
  EXPECT_NE(leaf->transform().version(), leafBefore);

  // Moved under another root: the new parent's moves reach it, the old one's do not.
  mid->transform().SetParent(&other->transform(), true);
  // Changing the parent counts as a move, even though the world pose is kept.
  EXPECT_EQ(takeAll(), Names{"leaf"});
  root->transform().SetLocalPosition({0, 5, 0});
  EXPECT_EQ(takeAll(), Names{});
  other->transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(takeAll(), Names{"leaf"});

  // Two watches, one taken off: still watched; both off: no longer.
  leaf->transform().Watch(&moved);
  // Watches are counted: the leaf goes from two to one here and stays watched, and the next
  // Unwatch brings it to zero.
  leaf->transform().Unwatch();
  other->transform().SetLocalPosition({2, 0, 0});
  EXPECT_EQ(takeAll(), Names{"leaf"});
  leaf->transform().Unwatch();
  other->transform().SetLocalPosition({3, 0, 0});
  EXPECT_EQ(takeAll(), Names{});

  // While the list is paused nothing is noted; the consumer asks for what is below later.
  mid->transform().Watch(&moved);
  leaf->transform().Watch(&moved);
  moved.paused = true;
  other->transform().SetLocalPosition({4, 0, 0});
  // Ending the pause does not catch up on the move made during it, so the list is still empty.
  moved.paused = false;
  EXPECT_EQ(takeAll(), Names{});
  // Called on the object that moved. It adds the watched transforms below, parent before child.
  other->transform().RecordWatchedDescendants();
  EXPECT_EQ(takeAll(), (Names{"mid", "leaf"}));
}

// A destroyed branch takes its watches with it: its parent's later moves walk nowhere.
TEST(TransformWatch, ADestroyedWatchedBranchLeavesNothingOnTheList) {
  Engine engine;
  GameObject* root = engine.CreateObject("root");
  GameObject* child = engine.CreateObject("child");
  child->transform().SetParent(&root->transform(), false);
  MovedTransforms moved;
  child->transform().Watch(&moved);
  engine.Destroy(child);
  // The destroyed object is removed while this frame runs.
  engine.Frame(1.0f / 60);
  // Drops whatever the destruction itself may have noted, so the check below sees the root's move
  // alone.
  moved.items.clear();
  root->transform().SetLocalPosition({1, 1, 0});
  EXPECT_TRUE(moved.items.empty());
  EXPECT_EQ(root->transform().childCount(), 0);
}

}  // namespace
}  // namespace engine
