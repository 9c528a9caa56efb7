// The gate of a locked entrance answers a ball that bumps into it: a knock on the bars
// (`audioSource`, its clip authored), a small camera shake, and the requirement beside it
// (`requirement`, the count of collectables still needed) swells and settles, so the
// player sees why the way is shut. The gate is only there while its entrance is locked
// (LevelEntranceController switches it), so an open entrance never knocks.
//
// One answer per `cooldown` seconds of game time, however often the ball rattles against
// the bars. Main thread only.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"

namespace game {

class LockedGate : public engine::Component {
 public:
  // Authored: audioSource, requirement, cooldown, pulse.
  static void DeclareFields(engine::FieldList<LockedGate>& f);

  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::GameObject> requirement;  // swells on a knock
  float cooldown = 0.6f;                        // seconds between two answers
  float pulse = 0.35f;                          // how much the requirement swells (fraction)
  static constexpr float kPulseSeconds = 0.4f;

  // A ball knocked on the gate (also what a contact with a "Ball" body does).
  void Knock();
  // Knocks answered so far; for tests.
  int knocks() const { return knocks_; }

 protected:
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  float sinceKnock_ = 1e9f;
  int knocks_ = 0;
  engine::Vec3 restScale_{1, 1, 1};
  bool pulsing_ = false;
};

}  // namespace game
