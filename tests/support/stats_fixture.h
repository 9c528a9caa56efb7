// Test helper for the level statistics, the collectables and the entrances: a headless
// run over a fresh data folder whose first scene carries a game manager object (save
// manager, statistics) and a HUD with its two texts; further objects come from the test.
// A "Ball" body without gravity waits far away until Touch moves it onto something.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/rigidbody_2d.h"
#include "engine/render/text_renderer.h"
#include "game/core/game_manager.h"
#include "game/progress/game_save_manager.h"
#include "game/progress/stats.h"
#include "game/ui/gui_controller.h"
#include "support/core_fixture.h"
#include "support/temp_data_folder.h"

namespace gbtest {

class StatsFixture : public ::testing::Test {
 protected:
  // `assetsRoot`: the content folder for templates (none: in-memory sources only).
  explicit StatsFixture(std::string assetsRoot = "") : assetsRoot_(std::move(assetsRoot)) { NewRun(); }
  ~StatsFixture() override { f.reset(); }

  // A new run on the same data folder: the save record is loaded again.
  void NewRun() {
    f.reset();
    engine::EngineConfig config;
    config.assetsRoot = assetsRoot_;
    f = std::make_unique<CoreFixture>(config);
    // Through the save store whatever the build.
    game::GameSaveManager::SetTarget(game::GameSaveManager::SaveTarget::OtherPlatforms);
  }

  static std::string Manager() {
    return R"({"name": "GameManager", "components": [
                {"type": "GameSaveManager"}, {"type": "Stats"},
                {"type": "GameManager", "FadeImg": "GameManager/Fade"}],
              "children": [{"name": "Fade", "components": [{"type": "ScreenRectRenderer"}]}]})";
  }
  static std::string Hud() {
    return R"({"name": "HUD", "components": [{"type": "GUIController", "timeText": "HUD/Time",
                                              "collectablesText": "HUD/Count"}],
              "children": [{"name": "Time", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                           {"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
  }
  static std::string BallObject() {
    return R"({"name": "Ball", "tag": "Ball", "transform": {"position": [100, 100]},
              "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                             {"type": "CircleCollider2D", "radius": 0.3}]})";
  }
  // A collectable named `name` with id `id` at x, with its two looks as children.
  static std::string Collectable(const std::string& name, const std::string& id, float x) {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + R"(, 0]},
              "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.5},
                             {"type": "UniqueId", "uniqueId": ")" +
           id + R"("},
                             {"type": "AudioSource", "clip": "pickup"},
                             {"type": "CollectableController", "audioSource": ")" +
           name + R"(",
                              "collectEffect": "spark", "visual": ")" +
           name + R"(/Look",
                              "inactiveVisual": ")" +
           name + R"(/Found"}],
              "children": [{"name": "Look"}, {"name": "Found", "active": false}]})";
  }

  // Loads a scene of the game manager, the HUD (unless `hud` is false), the ball and
  // `objects` (a comma-separated list of object entries), and runs one frame.
  void Load(const std::string& objects = "", const std::string& name = "Level", bool hud = true) {
    f->AddTemplate("spark", SceneFixture::Template(R"({"name": "Spark"})"));
    std::string list = Manager() + (hud ? "," + Hud() : "") + "," + BallObject();
    if (!objects.empty()) list += "," + objects;
    ASSERT_TRUE(f->LoadScene(SceneFixture::Scene("[" + list + "]"), name));
    f->Step();
    ASSERT_NE(gm(), nullptr);
    ASSERT_NE(stats(), nullptr);
    // Saves need a hub name; a real run has one from the menu or the hub.
    if (!save().lastOverWorld) save().lastOverWorld = "Hub";
  }

  game::GameManager* gm() const { return game::GameManager::instance.Get(); }
  game::Stats* stats() const { return gm() ? gm()->stats.Get() : nullptr; }
  game::GameSave& save() const { return *gm()->gameSaveManager->gameSave; }
  engine::GameObject* Find(const std::string& path) const { return f->Find(path); }

  std::string CountText() const { return game::GUIController::instance->collectablesText->text; }
  std::string TimeText() const { return game::GUIController::instance->timeText->text; }
  bool TimeShown() const { return game::GUIController::instance->timeText->gameObject().activeSelf(); }

  // Ids in a level's collectables, in order.
  static std::vector<std::string> Ids(const game::LevelStats& s) {
    std::vector<std::string> out;
    for (const auto& e : s.levelCollectables) out.push_back(e.key);
    return out;
  }
  // A saved level entry with a time and collected ids.
  void PutLevel(const std::string& id, float time, const std::vector<std::string>& collected,
                bool unlocked = false) {
    auto s = std::make_shared<game::LevelStats>(id);
    s->bestTime = time;
    s->isUnlocked = unlocked;
    for (const auto& c : collected) s->levelCollectables.Add(c, c);
    save().levelStats.Remove(id);
    save().levelStats.Add(id, s);
  }

  // Moves the ball onto the object at `path`, lets the physics see it, and takes it away.
  void Touch(const std::string& path) {
    engine::GameObject* ball = Find("Ball");
    ball->transform().SetPosition(Find(path)->transform().position().xy());
    ball->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    f->Step(3);
    ball->transform().SetPosition(engine::Vec2{100, 100});
    f->Step(3);
  }

  std::string assetsRoot_;
  TempDataFolder folder;
  std::unique_ptr<CoreFixture> f;
};

}  // namespace gbtest
