/*
 * Recomputes the vector from values the four actions already hold, so those must be updated first.
 */
#include "engine/input/two_axis_action.h"

#include <algorithm>

#include "engine/input/player_action.h"

namespace engine {

void TwoAxisAction::Update() {
  value_.x = std::clamp(positiveX_->value() - negativeX_->value(), -1.0f, 1.0f);
  value_.y = std::clamp(positiveY_->value() - negativeY_->value(), -1.0f, 1.0f);
}

}  // namespace engine
