// Test helper: the shipped content folder (assets/ in the source tree), for tests that
// load the game's own scenes and templates, and the ball that such a run puts into play.
#pragma once

#include <filesystem>

#include "engine/engine.h"

namespace game {
class BallController;
}

namespace gbtest {

// <source tree>/assets.
std::filesystem::path ShippedAssets();
// An engine configuration whose content folder is ShippedAssets().
engine::EngineConfig ShippedContent();
// The first ball of the run's player list (on the game manager), or nullptr.
game::BallController* FirstBall();

}  // namespace gbtest
