/*
 * Pairs the ball's controller and feedback classes with the names under which the component
 * registry knows them.
 */
#include "game/ball/ball_components.h"

#include "engine/scene/component_registry.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_feedback.h"

namespace game {

void RegisterBallComponents() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<BallController>("BallController");
  r.Register<BallFeedback>("BallFeedback");
}

}  // namespace game
