// A locked entrance answers a ball that bumps into its gate: a knock, and the requirement
// beside it swells and settles; an open entrance has no gate to knock on.
#include "game/level/locked_gate.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "game/progress/game_save_manager.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

TEST(LockedGateTest, BumpingTheLockedG2EntranceKnocksOnceAndSwellsItsRequirement) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  {
    gbtest::TempDataFolder folder;  // a fresh save: G-2 needs 8 gems, G-1 is open
    gbtest::CoreFixture f(gbtest::ShippedContent());
    ASSERT_TRUE(f.engine.scenes().LoadSceneNow("GreenOverWorld"));
    f.Step(30);
    engine::GameObject* gate = f.Find("G-2 Entrance/Gate");
    ASSERT_TRUE(gate && gate->activeInHierarchy()) << "locked";
    EXPECT_FALSE(f.Find("G-1 Entrance/Gate")->activeInHierarchy()) << "open: nothing to knock on";
    auto* knock = gate->GetComponent<LockedGate>();
    ASSERT_TRUE(knock);
    engine::GameObject* requirement = knock->requirement.Get();
    ASSERT_TRUE(requirement);
    const engine::Vec3 rest = requirement->transform().localScale();

    // Roll left from the start into the gate and keep pushing against it.
    f.engine.input()->Inject(engine::InputEvent::KeyDown(engine::Key::LeftArrow));
    float biggest = rest.x;
    bool heard = false;
    for (int i = 0; i < 60 && knock->knocks() == 0; ++i) f.Step();
    ASSERT_EQ(knock->knocks(), 1);
    for (int i = 0; i < 20; ++i) {
      f.Step();
      biggest = std::max(biggest, requirement->transform().localScale().x);
      heard = heard || gate->GetComponent<engine::AudioSource>()->isPlaying();
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(gate->GetComponent<engine::AudioSource>()->clip()->name(), "locked");
    EXPECT_GT(biggest, rest.x * 1.1f) << "the requirement swells";
    f.engine.input()->Inject(engine::InputEvent::KeyUp(engine::Key::LeftArrow));
    f.Step(30);
    EXPECT_EQ(requirement->transform().localScale(), rest) << "and settles";
    EXPECT_LE(knock->knocks(), 2) << "one answer per bump, not one per frame of pushing";
  }
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
}

}  // namespace
}  // namespace game
