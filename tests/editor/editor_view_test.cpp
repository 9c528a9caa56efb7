// The editor's window driven by a script under SDL's dummy video driver: what it draws
// around the selection, and a place, save, play-test and back in one run.
#include "editor/view/editor_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/scene_document.h"
#include "engine/engine.h"
#include "engine/engine_components.h"
#include "engine/scene/content_check.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_manager.h"
#include "game/game_components.h"
#include "game/level/content_rules.h"
#include "support/shipped_content.h"

namespace {

namespace fs = std::filesystem;

class EditorViewTest : public ::testing::Test {
 protected:
  EditorViewTest() {
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    std::string pattern = (fs::temp_directory_path() / "gravball-editor-view-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    work_ = pattern;
    fs::copy(gbtest::ShippedAssets(), work_ / "assets", fs::copy_options::recursive);
  }
  ~EditorViewTest() override {
    std::error_code ec;
    fs::remove_all(work_, ec);
  }
  int Run(const std::string& scene, const std::string& script) {
    std::ofstream(work_ / "script.txt") << script;
    editor::EditorOptions o;
    o.assets = work_ / "assets";
    o.scene = scene;
    o.script = work_ / "script.txt";
    o.frames = 2000;
    return editor::RunEditor(o);
  }
  fs::path work_;
  std::string error_;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsOutline(const Uint8* p) {
  return p[0] > 230 && p[1] < 100 && p[2] > 230;  // the outline's magenta, #ff40ff
}

TEST_F(EditorViewTest, TheSelectionIsOutlinedAroundTheSelectedObjectOnly) {
  const fs::path shot = work_ / "shot.png";
  ASSERT_EQ(Run("B-2", "select Gem 1\nscreenshot " + shot.string() + "\nquit\n"), 0);
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(img, nullptr);
  ASSERT_EQ(img->w, 1280);
  ASSERT_EQ(img->h, 720);
  // "Gem 1" stands at (-7.8, -5.4): with the view's 8.5 units above the centre of a
  // 1280 x 720 window, at about (310, 589), and it is about 0.8 units (60 px) wide.
  const int cx = 310, cy = 589;
  int near = 0, inside = 0, elsewhere = 0;
  int sides[4] = {0, 0, 0, 0};  // left, right, top, bottom of the centre
  for (int y = 0; y < img->h; ++y)
    for (int x = 0; x < img->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4;
      if (!IsOutline(p)) continue;
      const int dx = x - cx, dy = y - cy;
      // The handles: a square at the top right corner, a knob 24 px above the top.
      if (std::abs(dx) <= 55 && dy >= -80 && dy <= 55) {
        ++near;
        if (std::abs(dx) < 20 && std::abs(dy) < 20) ++inside;
        if (dx < -20) ++sides[0];
        if (dx > 20) ++sides[1];
        if (dy < -20) ++sides[2];
        if (dy > 20) ++sides[3];
      } else {
        ++elsewhere;
      }
    }
  SDL_FreeSurface(img);
  EXPECT_GT(near, 150) << "an outline around the gem, with its handles";
  for (int s : sides) EXPECT_GT(s, 40) << "on all four sides";
  EXPECT_EQ(inside, 0) << "around it, not over it";
  EXPECT_EQ(elsewhere, 0) << "and nowhere else";
}

TEST_F(EditorViewTest, FFramesTheSelectionBetweenThePanels) {
  const fs::path shot = work_ / "shot.png";
  ASSERT_EQ(Run("B-2", "wait 2\nselect Gem 1\npress f\nwait 2\nscreenshot " + shot.string() + "\nquit\n"), 0);
  SDL_Surface* loaded = IMG_Load(shot.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(img, nullptr);
  int minX = img->w, maxX = -1, minY = img->h, maxY = -1;
  for (int y = 0; y < img->h; ++y)
    for (int x = 0; x < img->w; ++x)
      if (IsOutline(static_cast<const Uint8*>(img->pixels) + y * img->pitch + x * 4)) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  SDL_FreeSurface(img);
  // The outline (with its knob above) lies right of the palette and hierarchy (238 px),
  // left of the inspector (950 px), above the problems (620 px), and fills much of it.
  ASSERT_GE(maxX, 0) << "no outline";
  EXPECT_GT(minX, 238);
  EXPECT_LT(maxX, 950);
  EXPECT_GE(minY, 0);
  EXPECT_LT(maxY, 620);
  EXPECT_GT(maxX - minX, 150) << "zoomed in on the gem";
  EXPECT_NEAR((minX + maxX) / 2, (238 + 950) / 2, 40);
}

TEST_F(EditorViewTest, PlacesAGemSavesItPlayTestsAndComesBack) {
  const fs::path file = work_ / "assets" / "scenes" / "Practice.json";
  ASSERT_EQ(Run("Practice", "place collectable 2.1 -5.4\nsave\nplay\nwait 60\nback\nundo\nquit\n"), 0);
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(
      text.find(
          R"({"template": "collectable", "name": "collectable", "transform": {"position": [2, -5.5, 0]},)"
          R"( "overrides": {"UniqueId": {"uniqueId": "Practice-collectable-1"}}})"),
      std::string::npos)
      << text;
  // What --check runs passes on the saved content, and the scene loads with the gem.
  std::vector<std::string> problems = engine::CheckContent(work_ / "assets");
  engine::SceneFiles files(work_ / "assets");
  std::vector<std::string> listProblems;
  game::CheckGameContent(files, files.ReadBuildList(listProblems), problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  engine::EngineConfig config;
  config.headless = true;
  config.assetsRoot = work_ / "assets";
  engine::Engine e(config);
  ASSERT_TRUE(engine::InstallSceneFiles(e, config.assetsRoot));
  ASSERT_TRUE(e.scenes().LoadSceneNow("Practice"));
  EXPECT_NE(e.Find("collectable"), nullptr);
  // The undo after the play-test is not saved, and the autosave copy (made on play-test)
  // holds the level as it was played.
  std::ifstream autosave(work_ / "assets" / "scenes" / "Practice.json.autosave");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(autosave)), {}), text);
}

TEST_F(EditorViewTest, AnObjectThatDrawsNothingIsPickedByItsMarker) {
  // A new level's start point draws nothing: its marker's name stands under its position
  // (-9.5, -5.4), a little below it. A click there picks it; what is clicked is deleted.
  const fs::path file = work_ / "assets" / "scenes" / "Fresh.json";
  ASSERT_EQ(Run("Fresh", "wait 2\nclick -9.5 -5.75\ndelete\nsave\nquit\n"), 0);
  const std::string text = ReadAll(file);
  EXPECT_NE(text.find("\"name\": \"Board\""), std::string::npos) << text;
  EXPECT_EQ(text.find("\"name\": \"Start\""), std::string::npos) << text;
}

TEST_F(EditorViewTest, F5PlaysTheLevelAndEscapeComesBack) {
  // The keys through the window's events, with an object selected: the play-test starts
  // between two edit frames, never under one that draws the level it clears.
  ASSERT_EQ(Run("Fresh",
                "wait 2\nselect Start\npress F5\nwait 30\npress Escape\nwait 5\npress F5\nwait 5\n"
                "back\nquit\n"),
            0);
}

TEST_F(EditorViewTest, AWorldTextIsPickedByTheWordsItShows) {
  // "G-1 Label" writes "G-1" (half an em high) centred on (5, -2.6): a click on its last
  // letter, beyond where a marker would reach, picks it.
  const fs::path file = work_ / "assets" / "scenes" / "GreenOverWorld.json";
  ASSERT_EQ(Run("GreenOverWorld", "wait 2\nclick 5.35 -2.6\ndelete\nsave\nquit\n"), 0);
  EXPECT_EQ(ReadAll(file).find("\"name\": \"G-1 Label\""), std::string::npos);
  EXPECT_NE(ReadAll(file).find("\"name\": \"G-1 Entrance\""), std::string::npos);
}

TEST_F(EditorViewTest, AClickSelectsWithoutMovingADragMovesOnTheGridAndANewLevelReopens) {
  // The new level's end portal stands off the grid, at (9.5, -5.3).
  const fs::path file = work_ / "assets" / "scenes" / "Fresh.json";
  const std::string portal = R"("name": "Level End", "transform": {"position": [)";
  const std::string gem = R"("template": "collectable", "name": "collectable")";
  ASSERT_EQ(Run("Fresh", "wait 2\nplace collectable 0 -3\nclick 9.5 -5.3\nsave\nquit\n"), 0);
  EXPECT_NE(ReadAll(file).find(portal + "9.5, -5.3, 0]}"), std::string::npos) << ReadAll(file);
  // Opened again (not on the build list yet), it is the saved level, not a new one.
  ASSERT_EQ(Run("Fresh", "wait 2\ndrag 9.5 -5.3 6.1 -4.3\nsave\nquit\n"), 0);
  EXPECT_NE(ReadAll(file).find(portal + "6, -4.25, 0]}"), std::string::npos) << ReadAll(file);
  EXPECT_NE(ReadAll(file).find(gem), std::string::npos) << ReadAll(file);
}

TEST_F(EditorViewTest, ATwoSegmentLevelIsMadeAndListedFromTheEditor) {
  const fs::path scenes = work_ / "assets" / "scenes";
  // A segment already on the list without a file opens as a new level too.
  ASSERT_TRUE(editor::AddToBuildList(scenes / "index.json", "Cave-2", error_)) << error_;
  ASSERT_EQ(Run("Cave", "list\nsave\nopen Cave-2\nsave\nopen Cave-3\nlist\nsave\nopen Cave\nquit\n"), 0);
  const std::vector<std::string> list = editor::ScenesOfBuildListFile(scenes / "index.json");
  const auto at = std::find(list.begin(), list.end(), "Cave");
  ASSERT_NE(at, list.end());
  ASSERT_GE(list.end() - at, 3);
  EXPECT_EQ(*(at + 1), "Cave-2");
  EXPECT_EQ(*(at + 2), "Cave-3");
  engine::SceneFiles files(work_ / "assets");
  for (const char* name : {"Cave", "Cave-2", "Cave-3"}) {
    std::vector<std::string> problems;
    EXPECT_NE(files.CheckScene(name, problems), nullptr) << name << ": " << problems.front();
  }
}

}  // namespace
