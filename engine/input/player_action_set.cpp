/*
 * Groups actions under one optional device and updates them together. Construction registers the
 * set with its Input and destruction unregisters it; both steps are skipped when there is no
 * Input. Update gathers the pads to read, works out the actions from them and then the two-axis
 * actions.
 */
#include "engine/input/player_action_set.h"

#include <utility>

#include "engine/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace {
Input* CurrentInput() {
  return Engine::HasCurrent() ? Engine::Current().input() : nullptr;
}
}  // namespace

PlayerActionSet::PlayerActionSet() : PlayerActionSet(CurrentInput()) {}

PlayerActionSet::PlayerActionSet(Input* input) : input_(input) {
  if (input_) input_->RegisterActionSet(this);
}

PlayerActionSet::~PlayerActionSet() {
  if (input_) input_->UnregisterActionSet(this);
}

PlayerAction& PlayerActionSet::CreatePlayerAction(std::string name) {
  // The constructor is private to PlayerAction's friends, so make_unique cannot call it. Each
  // action has its own heap allocation, so returned references stay valid when the vector grows.
  actions_.push_back(std::unique_ptr<PlayerAction>(new PlayerAction(*this, std::move(name))));
  return *actions_.back();
}

TwoAxisAction& PlayerActionSet::CreateTwoAxisAction(PlayerAction& negativeX, PlayerAction& positiveX,
                                                    PlayerAction& negativeY, PlayerAction& positiveY) {
  twoAxisActions_.push_back(
      std::unique_ptr<TwoAxisAction>(new TwoAxisAction(negativeX, positiveX, negativeY, positiveY)));
  return *twoAxisActions_.back();
}

PlayerAction* PlayerActionSet::FindAction(std::string_view name) const {
  for (const auto& a : actions_)
    if (a->name() == name) return a.get();
  return nullptr;
}

void PlayerActionSet::Update(const Input& input) {
  // A member rather than a local, so its capacity is reused from frame to frame.
  padScratch_.clear();
  if (device_) {
    padScratch_.push_back(input.FindPad(*device_));  // null while the pad is unplugged
  } else {
    for (const Pad& p : input.pads()) padScratch_.push_back(&p);
  }
  const bool keys = !device_.has_value();
  for (const auto& a : actions_)
    a->Update(input, keys, padScratch_.data(), padScratch_.size(), stickDeadZone);
  for (const auto& t : twoAxisActions_) t->Update();
}

}  // namespace engine
