// The modifier board and its pickups: the newest board wins, the list as authored and as
// extended by pickups, the scene-file form of the modifier kinds, and the pickup pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_file.h"
#include "game/core/board_manager.h"
#include "game/core/modifier_controller.h"
#include "game/core/modifier_icon.h"
#include "support/core_fixture.h"

namespace game {
namespace {

using M = ballModifier;
using Mods = std::vector<ballModifier>;

// gtest builds a new fixture object for each test, so a list extended in one test does not carry
// over through f into the next.
class BoardTest : public ::testing::Test {
 protected:
  gbtest::CoreFixture f;
};

// Both boards are in one scene, "New" after "Old", so the later entry in the file has to be the
// one that instance refers to.
TEST_F(BoardTest, TheBoardCreatedLastWinsAndStartsAtTheFirstModifier) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Old", "components": [{"type": "BoardManager", "modifierList": ["jump"]}]},
      {"name": "New", "components": [{"type": "BoardManager", "startingModifier": "gravityNorth",
                                      "modifierList": ["gravityNorth", "jump", 1, "none"]}]}])")));
  BoardManager* board = BoardManager::instance.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(&board->gameObject(), f.Find("New"));
  EXPECT_EQ(board->startingModifier, M::gravityNorth);
  // The authored 1 reads as sizeUp: a scene file may give a kind by name or by number, even mixed
  // in one list.
  EXPECT_EQ(board->modifierList, (Mods{M::gravityNorth, M::jump, M::sizeUp, M::none}));
  EXPECT_EQ(board->modifierPosition, 0);
  EXPECT_EQ(board->GetModifierAtIndex(0), M::gravityNorth);
  EXPECT_EQ(board->GetModifierAtIndex(3), M::none);

  // Moved off 0 by hand so that ResetBoard has something to put back.
  board->modifierPosition = 2;  // as the HUD would
  board->ResetBoard();
  EXPECT_EQ(board->modifierPosition, 0);

  // The next scene's board replaces it; a board left at its construction values starts
  // with south gravity and an empty list.
  ASSERT_TRUE(f.LoadScene(
      gbtest::SceneFixture::Scene(R"([{"name": "Plain", "components": [{"type": "BoardManager"}]}])"),
      "Next"));
  // Fetched again because the earlier pointer belonged to a board of the scene that was just
  // replaced.
  board = BoardManager::instance.Get();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(&board->gameObject(), f.Find("Plain"));
  EXPECT_EQ(board->startingModifier, M::gravitySouth);
  EXPECT_TRUE(board->modifierList.empty());
}

// Two authored entries and two appended ones give valid indexes 0 to 3, so the checks at 4 and -1
// lie just outside each end.
TEST_F(BoardTest, AppendingKeepsTheOrderAndOutOfRangeGivesNone) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Board", "components": [{"type": "BoardManager", "modifierList": ["gravityNorth", "jump"]}]}])")));
  BoardManager* board = BoardManager::instance.Get();
  board->AddModifier(M::sizeUp);
  board->AddModifier(M::none);
  EXPECT_EQ(board->modifierList, (Mods{M::gravityNorth, M::jump, M::sizeUp, M::none}));
  EXPECT_EQ(board->GetModifierAtIndex(2), M::sizeUp);
  // Callers keep the index inside the list; one outside it reads as "nothing".
  EXPECT_EQ(board->GetModifierAtIndex(4), M::none);
  EXPECT_EQ(board->GetModifierAtIndex(-1), M::none);
  // Running the action takes nothing out of the list; the index of the ball's input reader tells
  // what has been spent.
  board->RunAction();
  EXPECT_EQ(board->modifierList.size(), 4u);
}

// "jump" is valid and "gravityUp" is not: a single bad entry makes the whole load fail, rather
// than being skipped or read as "none".
TEST_F(BoardTest, UnknownModifierNamesAreRefusedByField) {
  // The capture has to exist before the load, as the message is logged during it.
  engine::LogCapture log;
  EXPECT_FALSE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Board", "components": [{"type": "BoardManager", "modifierList": ["jump", "gravityUp"]}]}])")));
  bool named = false;
  for (const std::string& line : log.Lines())
    named |= line.find("Board") != std::string::npos && line.find("modifierList") != std::string::npos;
  // Both words must occur in the same log line, so that the author of a scene can tell which field
  // to correct.
  EXPECT_TRUE(named);
  // The refused scene must not leave a half-read board behind as the instance.
  EXPECT_EQ(BoardManager::instance.Get(), nullptr);
}

// A pickup of `modifier` at x, and a falling body above it with `tag`.
std::string PickupAndFaller(const std::string& name, const std::string& modifier, float x,
                            const std::string& tag) {
  // The result is two objects joined by a comma without brackets, so the caller has to put it
  // inside a JSON array. The faller is named after its pickup, as in "Grow Faller", and starts at
  // y 2, clear of the trigger, which ends at y 0.5.
  std::string xs = std::to_string(x);
  return R"({"name": ")" + name + R"(", "transform": {"position": [)" + xs + R"(, 0]},
             "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]},
                            {"type": "ModifierIcon", "size": 0.8},
                            {"type": "ModifierController", "modifier": ")" +
         modifier + R"("}]},
            {"name": ")" +
         name + R"( Faller", "tag": ")" + tag + R"(", "transform": {"position": [)" + xs +
         R"(, 2]},
             "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3}]})";
}

// The two pairs differ in the faller's tag, and stand 5 units apart so that each body meets only
// the pickup below it.
TEST_F(BoardTest, ABallTakesAPickupOnceAndOtherBodiesDoNot) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(
      R"([{"name": "Board", "components": [{"type": "BoardManager", "modifierList": ["gravityNorth", "jump"]}]},)" +
      PickupAndFaller("Grow", "sizeUp", 0, "Ball") + "," +
      PickupAndFaller("Shrink", "sizeDown", 5, "Untagged") + "]")));
  BoardManager* board = BoardManager::instance.Get();
  engine::GameObject* grow = f.Find("Grow");
  engine::GameObject* shrink = f.Find("Shrink");
  f.Step(60);  // both bodies fall through their pickups
  // Below y -1 a body of radius 0.3 has its top under -0.7, past the trigger's lower edge at -0.5.
  // This proves that it went all the way through, so the untouched "Shrink" was not simply missed.
  EXPECT_LT(f.Find("Grow Faller")->transform().position().y, -1.0f);
  EXPECT_LT(f.Find("Shrink Faller")->transform().position().y, -1.0f);

  EXPECT_FALSE(grow->activeSelf());
  EXPECT_TRUE(shrink->activeSelf());
  EXPECT_EQ(board->modifierList, (Mods{M::gravityNorth, M::jump, M::sizeUp}));

  // Taken pickups stay taken: a ball passing the place again adds nothing.
  engine::GameObject* faller = f.Find("Grow Faller");
  faller->transform().SetPosition(engine::Vec2{0, 2});
  // The body still has the speed of its first fall; clearing it makes the second pass start from
  // rest like the first.
  faller->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
  f.Step(60);
  EXPECT_EQ(board->modifierList.size(), 3u);
}

// The icon parts as (shape, number of outline points).
struct Part {
  engine::SpriteShape shape;
  // Stays 0 for shapes drawn without an outline, here Circle and Ring.
  size_t points;
  // Lets EXPECT_EQ compare whole vectors of parts and std::count look for one kind of part.
  bool operator==(const Part&) const = default;
};
// Keeps the icon's own order of parts. Each part object must carry a SpriteRenderer, as its shape
// and points are read from there.
std::vector<Part> Parts(const ModifierIcon& icon) {
  std::vector<Part> out;
  for (const auto& p : icon.parts()) {
    auto* s = p->GetComponent<engine::SpriteRenderer>();
    out.push_back({s->shape, s->points.size()});
  }
  return out;
}

// One pickup goes through all the kinds. Setting the modifier is followed by UpdateImage each
// time, which rebuilds the parts at once without waiting for a frame.
TEST_F(BoardTest, EachModifierKindHasItsPicture) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Pickup", "components": [{"type": "ModifierIcon", "size": 2, "color": "#ffcc00"},
                                        {"type": "ModifierController"}]}])")));
  f.Step();
  auto* pickup = f.Find("Pickup")->GetComponent<ModifierController>();
  ModifierIcon* icon = pickup->spriteRenderer.Get();
  // The scene file sets no spriteRenderer, yet after the first frame it refers to the icon on the
  // same object.
  ASSERT_EQ(icon, f.Find("Pickup")->GetComponent<ModifierIcon>());

  using S = engine::SpriteShape;
  // An arrow is one outline whose tip points where the gravity pulls.
  const struct {
    M modifier;
    engine::Vec2 direction;
  } arrows[] = {{M::gravityWest, {-1, 0}},
                {M::gravityNorth, {0, 1}},
                {M::gravityEast, {1, 0}},
                {M::gravitySouth, {0, -1}}};
  for (const auto& a : arrows) {
    pickup->modifier = a.modifier;
    pickup->UpdateImage();
    ASSERT_EQ(Parts(*icon), (std::vector<Part>{Part{S::Polygon, 7}})) << static_cast<int>(a.modifier);
    const auto& pts = icon->parts()[0]->GetComponent<engine::SpriteRenderer>()->points;
    engine::Vec2 tip = pts[0];
    // The tip is the point that reaches furthest along the pull, found by the largest dot product.
    // Starting from pts[0] works for any order of the outline.
    for (engine::Vec2 p : pts)
      if (engine::Vec2::Dot(p, a.direction) > engine::Vec2::Dot(tip, a.direction)) tip = p;
    EXPECT_NEAR(engine::Vec2::Dot(tip, a.direction), 0.84f, 1e-4f);  // 0.42 of the 2-unit icon
    // The second vector is the pull turned a quarter turn, for north (0, 1) it is (1, 0). A
    // product of 0 means the tip lies on the arrow's centre line.
    EXPECT_NEAR(engine::Vec2::Dot(tip, {a.direction.y, -a.direction.x}), 0.0f, 1e-4f);
  }

  pickup->modifier = M::sizeUp;
  pickup->UpdateImage();
  // Twelve corners make the outline of a plus, and the four of sizeDown below a plain bar.
  EXPECT_EQ(Parts(*icon), (std::vector<Part>{Part{S::Polygon, 12}}));
  pickup->modifier = M::sizeDown;
  pickup->UpdateImage();
  EXPECT_EQ(Parts(*icon), (std::vector<Part>{Part{S::Polygon, 4}}));
  pickup->modifier = M::none;
  pickup->UpdateImage();
  EXPECT_EQ(Parts(*icon), (std::vector<Part>{Part{S::Ring, 0}}));

  pickup->modifier = M::jump;
  pickup->UpdateImage();
  // The spring is counted by kind of part, which leaves the order of its parts open. Six coil
  // strokes in a row meet at five corners, hence five circles.
  std::vector<Part> spring = Parts(*icon);
  EXPECT_EQ(std::count(spring.begin(), spring.end(), Part{S::Polygon, 4}), 2 + 6);  // plates and coil
  EXPECT_EQ(std::count(spring.begin(), spring.end(), Part{S::Circle, 0}), 5);       // coil corners
  for (const auto& p : icon->parts()) {
    EXPECT_EQ(&p->transform().parent()->gameObject(), f.Find("Pickup"));
    // The authored #ffcc00 becomes 255/255 = 1, 204/255 = 0.8 and 0; with no alpha given, it is 1.
    EXPECT_EQ(p->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 0.8f, 0, 1}));
  }

  // Replaced parts leave at once and are freed at the end of the frame.
  std::vector<engine::Ref<engine::GameObject>> old = icon->parts();
  pickup->modifier = M::sizeUp;
  pickup->UpdateImage();
  // The vector holds its own copy of the references, so it still leads to the spring's parts after
  // the icon has moved on to the plus. They must be inactive already, or both pictures would show
  // for the rest of the frame.
  for (auto& o : old) EXPECT_FALSE(o->activeInHierarchy());
  f.Step();
  // A Ref turns false once its object is gone, so this can be tested without touching freed
  // memory.
  for (auto& o : old) EXPECT_FALSE(o);
  // The one child left is the plus; any spring part still attached would raise the count.
  EXPECT_EQ(f.Find("Pickup")->transform().childCount(), 1);
}

// The table is looked up by the modifier's place in the enum. sizeDown takes the third entry, here
// "ring" in place of "minus", while gravityEast lies beyond a table of three.
TEST_F(BoardTest, APictureTableWithoutTheEntryShowsNothing) {
  ASSERT_TRUE(f.LoadScene(gbtest::SceneFixture::Scene(R"([
      {"name": "Short", "components": [{"type": "ModifierIcon"},
                                       {"type": "ModifierController", "modifier": "gravityEast",
                                        "modifiers": ["spring", "plus", "minus"]}]},
      {"name": "Custom", "components": [{"type": "ModifierIcon"},
                                        {"type": "ModifierController", "modifier": "sizeDown",
                                         "modifiers": ["spring", "plus", "ring"]}]}])")));
  f.Step();
  EXPECT_TRUE(f.Find("Short")->GetComponent<ModifierIcon>()->parts().empty());
  ModifierIcon* custom = f.Find("Custom")->GetComponent<ModifierIcon>();
  EXPECT_EQ(custom->picture, ModifierPicture::ring);
  EXPECT_EQ(custom->parts().size(), 1u);
}

}  // namespace
}  // namespace game
