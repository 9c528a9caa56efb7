// Canvases lay out only when something in them changed: the shipped menus and HUD, played
// through by the keyboard (tests/app/menu_flow.txt: main menu, options, a level with its
// HUD, the pause menu, a hub, back to the main menu), draw the same pixels on every frame
// as when every canvas is laid out on every pass, and end in the same world, with far
// fewer passes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/script_input_source.h"
#include "engine/render/offscreen_target.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/world_state.h"
#include "game/progress/game_save_manager.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"
#include "support/temp_data_folder.h"

namespace game {
namespace {

struct Played {
  std::vector<uint64_t> frames;  // a hash of each frame's pixels
  uint64_t passes = 0;           // layout passes of the canvases there at the end
  uint64_t world = 0;            // the world-state hash at the end
};

uint64_t HashPixels(engine::OffscreenTarget& frame) {
  (void)frame.PixelAt(0, 0);  // flushes the renderer's queue
  const SDL_Surface* s = frame.surface();
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int i = 0; i < s->w * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
  }
  return h;
}

Played Play(bool layoutEveryPass) {
  std::ifstream in(gbtest::ShippedAssets().parent_path() / "tests/app/menu_flow.txt");
  std::stringstream script;
  script << in.rdbuf();
  engine::InputScriptResult parsed = engine::InputScript::Parse(script.str(), "menu_flow.txt");
  EXPECT_TRUE(parsed.ok());
  gbtest::TempDataFolder folder;
  engine::EngineConfig config = gbtest::ShippedContent();
  config.windowWidth = 480;
  config.windowHeight = 270;
  gbtest::CoreFixture f(config);
  f.engine.render()->layoutUiEveryPass = layoutEveryPass;
  f.engine.input()->SetSource(std::make_unique<engine::ScriptInputSource>(std::move(parsed.script)));
  EXPECT_TRUE(f.engine.scenes().LoadSceneNow("MainMenu"));
  auto frame = engine::OffscreenTarget::Create(480, 270);
  Played p;
  for (int i = 0; i < 590 && !f.engine.application().quitRequested(); ++i) {
    f.Step(1);
    f.engine.render()->DrawInto(frame->target(), 1);
    p.frames.push_back(HashPixels(*frame));
  }
  // The menus' canvases live for the whole run; those of unloaded scenes are gone.
  engine::Canvas::ForEachCanvas(f.engine, [&](engine::Canvas& c) { p.passes += c.layoutPasses(); });
  p.world = engine::WorldStateHash(f.engine);
  return p;
}

TEST(CanvasLayoutTest, LayingOutOnlyAfterAChangeDrawsWhatLayingOutEveryPassDraws) {
  GameSaveManager::SetTarget(GameSaveManager::SaveTarget::OtherPlatforms);
  const Played eager = Play(true);
  const Played lazy = Play(false);
  GameSaveManager::SetTarget(GameSaveManager::BuildTarget());
  ASSERT_EQ(eager.frames.size(), lazy.frames.size());
  ASSERT_GT(eager.frames.size(), 500u);
  int differing = 0, firstDiffering = -1;
  for (size_t i = 0; i < eager.frames.size(); ++i)
    if (eager.frames[i] != lazy.frames[i]) {
      ++differing;
      if (firstDiffering < 0) firstDiffering = static_cast<int>(i);
    }
  EXPECT_EQ(differing, 0) << "first at frame " << firstDiffering + 1;
  EXPECT_EQ(eager.world, lazy.world) << "the menus led the run elsewhere";
  // The menus change on few frames: most of the frames must have laid nothing out.
  EXPECT_GT(eager.passes, 0u);
  EXPECT_LT(lazy.passes * 4, eager.passes) << lazy.passes << " passes against " << eager.passes;
}

}  // namespace
}  // namespace game
