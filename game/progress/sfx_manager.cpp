/*
 * Builds three gravity-change clips in code and plays a random one from the component's own list.
 * Registration only makes the clips available by name; playback uses whatever gravityChangeSFX
 * holds. The usual entry point first checks whether the source is busy, then hands over to the
 * random player, which can also be called directly to restart the sound.
 */
#include "game/progress/sfx_manager.h"

#include "engine/audio/audio_clips.h"
#include "engine/audio/synth.h"
#include "engine/engine.h"

namespace game {

namespace synth = engine::synth;

namespace {

// A gravity change: a tone that bends from `fromHz` to `toHz` with a breath of filtered
// noise over it and a soft wobble, about a third of a second long.
std::shared_ptr<const engine::AudioClip> MakeGravityChange(const char* name, float fromHz, float toHz,
                                                           float seconds, uint32_t seed) {
  // Made when first played.
  return synth::MakeLazyClip(name, [=] {
    // This body runs after the enclosing function has returned, so the parameters are captured by
    // value.
    synth::Buffer b = synth::Tone(synth::Wave::Triangle, fromHz, toHz, seconds);
    // The sine runs at half the pitch, an octave below the main tone: 110 to 330 Hz under a tone
    // of 220 to 660 Hz.
    synth::Mix(b, synth::Tone(synth::Wave::Sine, fromHz * 0.5f, toHz * 0.5f, seconds), 0.6f);
    synth::Buffer air = synth::MakeNoise(synth::NoiseColor::Pink, seconds, seed);
    // The filter on the noise follows the tone at three times its pitch, so the breath bends along
    // with it.
    synth::LowPass(air, fromHz * 3, toHz * 3, 2);
    synth::Mix(b, air, 0.35f);
    synth::Tremolo(b, 14, 0.25f);
    synth::LowPass(b, 6000);
    // Decay and release scale with the clip's length, while the attack is fixed: a 0.32 s clip
    // gets 0.16 s and 0.128 s.
    synth::Shape(b, {.attack = 0.01f,
                     .decay = seconds * 0.5f,
                     .sustain = 0.5f,
                     .release = seconds * 0.4f,
                     .curve = 1.5f});
    // Comes last because the mixing, filtering and shaping above all change the level.
    synth::Normalize(b, 0.7f);
    return b;
  });
}

}  // namespace

const std::vector<const char*>& SFXManager::GravityChangeClipNames() {
  static const std::vector<const char*> names = {"gravity_change_1", "gravity_change_2", "gravity_change_3"};
  return names;
}

void SFXManager::RegisterGravityChangeClips() {
  // The names are indexed by position, so the list must keep at least three entries.
  const auto& names = GravityChangeClipNames();
  engine::AudioClips::Register(MakeGravityChange(names[0], 220, 660, 0.32f, 101));
  engine::AudioClips::Register(MakeGravityChange(names[1], 660, 240, 0.34f, 102));
  engine::AudioClips::Register(MakeGravityChange(names[2], 330, 880, 0.28f, 103));
}

void SFXManager::PlayChangeInGravitySFX() {
  if (audioSource && audioSource->isPlaying()) return;
  PlayRandomChangeInGravitySFX();
}

void SFXManager::PlayRandomChangeInGravitySFX() {
  if (gravityChangeSFX.empty() || !audioSource) return;
  // The index is used unchecked, which relies on Range leaving out its upper bound and on the
  // empty test above.
  const int index = engine().random().Range(0, static_cast<int>(gravityChangeSFX.size()));
  audioSource->SetClip(gravityChangeSFX[index]);
  audioSource->Play();
}

}  // namespace game
