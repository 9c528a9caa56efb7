// What the player sees and hears of the ball's own actions, beside what the ball itself
// does: a sound for a jump, for growing and for shrinking, for a press with no modifier
// left (with a short red flash of the ball), for a press that came when nothing could be
// spent, in the air (a softer sound and a grey-blue flash), and for a pickup that adds to the list; dust
// where the ball jumps off and where it lands; and a little squash on hard landings.
//
// Everything here is drawn or heard only: the squash is a drawn deformation
// (RenderSystem::SetDrawDeform), so the ball's transform, its collider and the world hash
// stay as they are; the dust puffs (DustPuff templates) have no bodies and remove
// themselves. The ball (BallController, InputController) and the pickups
// (ModifierController) call the On... operations; a landing is read from the ball's own
// contacts, by the speed with which it meets the surface.
//
// The sounds play on `audioSource`, a source of its own (on a child of the ball), so that
// they never cut the bounce sound. Units: seconds, metres per second. Main thread only;
// the operations may be called from the ball's callbacks.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "game/core/pickup_listener.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BallFeedback : public engine::Component, public PickupListener {
 public:
  // Authored: audioSource, jumpSound, growSound, shrinkSound, emptySound, notNowSound,
  // pickupSound, jumpDust, landDust, dustSpeed, squashSpeed, fullSquashSpeed, maxSquash,
  // squashTime, flashTime.
  static void DeclareFields(engine::FieldList<BallFeedback>& f);

  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> jumpSound;
  std::shared_ptr<const engine::AudioClip> growSound;
  std::shared_ptr<const engine::AudioClip> shrinkSound;
  std::shared_ptr<const engine::AudioClip> emptySound;
  std::shared_ptr<const engine::AudioClip> notNowSound;
  std::shared_ptr<const engine::AudioClip> pickupSound;
  engine::TemplateRef jumpDust;
  engine::TemplateRef landDust;
  float dustSpeed = 5;         // speed into a surface from which a landing raises dust
  float squashSpeed = 9;       // ... from which the ball squashes
  float fullSquashSpeed = 28;  // ... at which the squash is deepest
  float maxSquash = 0.22f;     // the deepest squash: that fraction flatter along the impact
  float squashTime = 0.16f;    // seconds of game time from impact back to round
  float flashTime = 0.25f;     // seconds of the flash of an empty or a "not now" press

  // A jump away from gravity (`away`, a unit vector) has begun.
  void OnJump(engine::Vec2 away);
  // A size step has begun: up (true) or down.
  void OnSizeStep(bool up);
  // The action was pressed on the ground with every modifier of the list spent.
  void OnNothingLeft();
  // The action was pressed when it could spend nothing (the ball in the air, and the press
  // not kept until a landing, or kept and its time run out).
  void OnNotNow();
  // A pickup has added a modifier to the list.
  void OnPickup() override;

  // Every attached pad that can rumbles for `ms` at the two motor strengths (0..1),
  // unless the player switched rumble off (the rumble setting).
  static void RumblePads(engine::Engine& engine, float low, float high, uint32_t ms);

  // The squash now, 0 (round) to maxSquash; for tests.
  float squash() const { return squashNow_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Play(const std::shared_ptr<const engine::AudioClip>& clip);
  void Dust(const engine::TemplateRef& dust, engine::Vec2 point, engine::Vec2 away);
  float Radius() const;
  void ApplySquash();
  void Flash(engine::Color from);

  engine::Ref<engine::SpriteRenderer> sprite_;
  float squashDepth_ = 0;      // of the squash under way
  float squashAge_ = -1;       // seconds since its impact; < 0: none
  engine::Vec2 squashNormal_;  // the impact's normal, away from the surface
  float squashNow_ = 0;
  float flashAge_ = -1;       // seconds since the empty press; < 0: none
  engine::Color flashFrom_;   // the sprite colour the flash returns to
  engine::Color flashColor_;  // ... and the one it starts from
};

}  // namespace game
