/*
 * Ties each effect class to a text name in the one shared component registry, and gives one of
 * them a memory estimate as well.
 */
#include "game/effects/effects_components.h"

#include "engine/scene/component_registry.h"
#include "game/effects/background_generator.h"
#include "game/effects/background_pattern.h"
#include "game/effects/camera_controller.h"
#include "game/effects/camera_size_fixer.h"
#include "game/effects/dust_puff.h"
#include "game/effects/one_shot_effect_helper.h"
#include "game/effects/parallax_controller.h"
#include "game/effects/particle_effect.h"
#include "game/effects/perlin_shake.h"
#include "game/effects/shake_stuff.h"

namespace game {

void RegisterEffectsComponents() {
  auto& r = engine::ComponentRegistry::Get();
  // The string is separate from the class name, so renaming the class leaves it unchanged, while
  // editing the string breaks scene files that use it.
  r.Register<CameraSizeFixer>("CameraSizeFixer");
  r.Register<PerlinShake>("PerlinShake");
  r.Register<CameraController>("CameraController");
  r.Register<ShakeStuff>("ShakeStuff");
  r.Register<ParticleEffect>("ParticleEffect");
  r.Register<OneShotEffectHelper>("OneShotEffectHelper");
  r.Register<DustPuff>("DustPuff");
  r.Register<BackgroundGenerator>("BackgroundGenerator");
  // The estimator is passed as a function pointer, not called here, and attaches to what Register
  // returns for this type alone.
  r.Register<BackgroundPattern>("BackgroundPattern").SetMemoryEstimate(&BackgroundPattern::EstimateMemory);
  r.Register<ParallaxController>("ParallaxController");
}

}  // namespace game
