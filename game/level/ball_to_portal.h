// The ball double: a copy of the ball (the ball's `ballStandin` template) that plays a
// portal trip while the real ball is hidden.
//
// The ball calls EnterPortal once, right after it made the double, and then deactivates
// itself. The double slides into the portal over 0.9 s while it shrinks to a scale of 0.5
// and fades out (about one second of game time). Then:
//   - into a magic jar: once the entry sound has ended, it plays the exit sound, jumps to
//     the jar's teleport location, grows back to the ball's size and fades in; the ball
//     is put there; once the exit sound has ended the ball is shown and the double
//     switched off;
//   - into a scene portal (or a portal with neither component): `loadNextLevel` is set
//     and, with a scene portal, once the entry sound has ended the double switches itself
//     off and hands the trip to the scene portal.
// A switched-off double is never destroyed; it stays inactive until its scene unloads.
// At time scale 0 the shrink and grow stand still (they count game time), while sounds
// still end (they follow unscaled time), so a hand-over may happen during a pause.
//
// The template must carry the AudioSource (`audioSource` is used before the double's first
// frame) and a SpriteRenderer; both are looked up again on the same object before the
// first frame. A double without a sound hands over as soon as its phase is done.
//
// Units: seconds of game time, world units. References are weak (engine::Ref). Main
// thread only; EnterPortal may be called from any callback (the ball calls it from its
// trigger callback), not from a destructor.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/time/sequence.h"
#include "game/level/end_controller.h"
#include "game/level/magic_jar.h"

namespace game {

class BallToPortal : public engine::Component {
 public:
  // Authored: spriteRenderer, audioSource, enterClip, exitClip.
  static void DeclareFields(engine::FieldList<BallToPortal>& f);

  // --- Fields, in declaration order -------------------------------------------------
  engine::Ref<engine::GameObject> portal;  // the portal being entered
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const engine::AudioClip> enterClip;  // going into a magic jar
  std::shared_ptr<const engine::AudioClip> exitClip;   // coming out of a magic jar
  engine::Vec3 startingScale{1, 1, 1};                 // local scale when the trip began
  float time = 0;                                      // progress of the shrink or grow phase, seconds
  engine::Ref<MagicJar> magicJar;                      // on the portal's object, if any
  engine::Ref<EndController> endController;            // on the portal's object, if any
  engine::Ref<engine::GameObject> ball;                // the hidden ball
  bool loadNextLevel = false;                          // the trip into a scene portal is done
  bool animateOutOfPortal = false;                     // the trip into a jar is done, the trip out is due
  bool setBallToInactive = false;                      // the trip out is done: the ball is to be shown

  // Starts the trip into `portal` (the entered trigger's object) for the hidden `ball`.
  void EnterPortal(engine::GameObject* portal, engine::GameObject* ball);

  // The timed sequences of the trip (started by EnterPortal and by the frame checks).
  engine::Sequence animate();
  engine::Sequence animateIntoMagicJar();
  engine::Sequence animateOutOfMagicJar();

  // The double's sounds, made in code and registered under these names so that templates
  // can name them: the trip into a scene portal (the audio source's own clip, about 1.3 s),
  // into a magic jar (about 1.2 s) and out of it (about 0.8 s).
  static constexpr const char* kPortalClipName = "standin_portal";
  static constexpr const char* kJarEnterClipName = "jar_enter";
  static constexpr const char* kJarExitClipName = "jar_exit";
  static void RegisterPortalClips();

  // The double's scale at the end of the shrink phase, on every axis.
  static constexpr float kPortalScale = 0.5f;
  // Seconds of the slide into the portal.
  static constexpr float kSlideSeconds = 0.9f;

 protected:
  void Start() override;
  void Update() override;

 private:
  // Sets the scale to the blend from `fromScale` to `toScale` and the sprite colour to the
  // blend from `fromColor` to `toColor`, both at `time` (clamped to 0..1).
  void Blend(engine::Vec3 fromScale, engine::Vec3 toScale, engine::Color fromColor, engine::Color toColor);
  // Slides the double's world position to `target` in kSlideSeconds.
  void SlideTo(engine::Vec3 target);
};

}  // namespace game
