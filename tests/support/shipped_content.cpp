/*
 * Locates the content folder from the source path fixed at build time, and reaches the running
 * game's first ball through the game manager instance.
 */
#include "support/shipped_content.h"

#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"

namespace gbtest {

std::filesystem::path ShippedAssets() {
  return std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets";
}

engine::EngineConfig ShippedContent() {
  engine::EngineConfig c;
  c.assetsRoot = ShippedAssets();
  return c;
}

// A missing manager, a missing controller or an empty list gives nullptr.
game::BallController* FirstBall() {
  game::GameManager* gm = game::GameManager::instance.Get();
  auto* players = gm ? gm->GetComponent<game::MultiplayerController>() : nullptr;
  return players && !players->balls.empty() ? players->balls.front().Get() : nullptr;
}

}  // namespace gbtest
