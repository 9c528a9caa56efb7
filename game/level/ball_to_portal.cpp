/*
 * Animates an object's trip into a portal and, for a magic jar, out again, and synthesises the
 * sounds for it. EnterPortal picks the route, and timed sequences do the moving and fading. Each
 * sequence ends by raising a flag, and Update acts on a flag only when the sound has stopped, so
 * the longer of the two sets the pace. A scene portal leads to loadNextLevel; a jar goes through
 * animateOutOfPortal, the way out, then setBallToInactive. All the sequences share the `time`
 * field, so only one may run at a time.
 */
#include "game/level/ball_to_portal.h"

#include <algorithm>

#include "engine/audio/audio_clips.h"
#include "engine/audio/synth.h"
#include "engine/engine.h"
#include "engine/platform/log.h"
#include "engine/tween/tween_system.h"

namespace game {

namespace {

constexpr engine::Color kOpaque = engine::Color::White();
// Transparent white: the double fades without darkening on the way.
constexpr engine::Color kTransparent{1, 1, 1, 0};
// Both the end of the way in and the start of the way out, so the two blends mirror each other.
constexpr engine::Vec3 kHalf{BallToPortal::kPortalScale, BallToPortal::kPortalScale,
                             BallToPortal::kPortalScale};

namespace synth = engine::synth;

// A swirl: a tone bending from `fromHz` to `toHz` under a wobble, with a breath of
// filtered noise that follows it.
synth::Buffer Swirl(float fromHz, float toHz, float seconds, float wobbleHz, uint32_t seed) {
  synth::Buffer b = synth::Tone(synth::Wave::Sine, fromHz, toHz, seconds);
  // A quieter triangle wave an octave up gives the plain sine some edge.
  synth::Mix(b, synth::Tone(synth::Wave::Triangle, fromHz * 2, toHz * 2, seconds), 0.25f);
  synth::Buffer air = synth::MakeNoise(synth::NoiseColor::Pink, seconds, seed);
  // The cutoff glides with the tone at four times its pitch: a swirl from 900 to 110 Hz filters
  // its noise from 3600 down to 440 Hz.
  synth::LowPass(air, fromHz * 4, toHz * 4, 2);
  synth::Mix(b, air, 0.4f);
  synth::Tremolo(b, wobbleHz, 0.4f);
  return b;
}

}  // namespace

void BallToPortal::RegisterPortalClips() {
  // Made when first played.
  // Into a scene portal: a long fall through the floor of the world.
  engine::AudioClips::Register(synth::MakeLazyClip(kPortalClipName, [] {
    synth::Buffer portal = Swirl(900, 110, 1.3f, 9, 201);
    synth::Shape(portal, {.attack = 0.05f, .decay = 0.6f, .sustain = 0.6f, .release = 0.5f, .curve = 1.5f});
    return std::move(synth::Normalize(portal, 0.7f));
  }));

  // Into a jar: a swirl that drops and closes with a low knock.
  engine::AudioClips::Register(synth::MakeLazyClip(kJarEnterClipName, [] {
    synth::Buffer enter = Swirl(700, 160, 1.2f, 14, 202);
    synth::Shape(enter, {.attack = 0.03f, .decay = 0.5f, .sustain = 0.7f, .release = 0.4f, .curve = 2});
    synth::Buffer knock = synth::Tone(synth::Wave::Sine, 140, 60, 0.15f);
    synth::Shape(knock, {.attack = 0.002f, .decay = 0.15f, .sustain = 0, .release = 0.01f, .curve = 3});
    // The knock enters at 1.05 s and lasts 0.15 s, so it ends together with the 1.2 s swirl.
    // Change one length and this offset must follow.
    synth::Mix(enter, knock, 0.6f, 1.05f);
    return std::move(synth::Normalize(enter, 0.7f));
  }));

  // Out of a jar: a rising swirl that ends on a bright pop.
  engine::AudioClips::Register(synth::MakeLazyClip(kJarExitClipName, [] {
    synth::Buffer exit = Swirl(200, 900, 0.8f, 16, 203);
    synth::Shape(exit, {.attack = 0.02f, .decay = 0.3f, .sustain = 0.7f, .release = 0.25f, .curve = 1.5f});
    synth::Buffer pop = synth::Tone(synth::Wave::Sine, 700, 1600, 0.06f);
    synth::Shape(pop, {.attack = 0.001f, .decay = 0.06f, .sustain = 0, .release = 0.005f, .curve = 2});
    // The pop runs from 0.72 to 0.78 s, just inside the 0.8 s swirl.
    synth::Mix(exit, pop, 0.5f, 0.72f);
    return std::move(synth::Normalize(exit, 0.7f));
  }));
}

void BallToPortal::DeclareFields(engine::FieldList<BallToPortal>& f) {
  f.Field("spriteRenderer", &BallToPortal::spriteRenderer)
      .Field("audioSource", &BallToPortal::audioSource)
      .Field("enterClip", &BallToPortal::enterClip)
      .Field("exitClip", &BallToPortal::exitClip);
}

// The lookup replaces whatever the scene gave for these two fields.
void BallToPortal::Start() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  audioSource = GetComponent<engine::AudioSource>();
}

void BallToPortal::EnterPortal(engine::GameObject* portalObject, engine::GameObject* ballObject) {
  time = 0;
  magicJar = nullptr;
  endController = nullptr;
  ball = ballObject;
  portal = portalObject;
  // The way out grows back to exactly this scale, so the object should be at its normal size when
  // a trip begins.
  startingScale = transform().localScale();
  if (portalObject) {
    magicJar = portalObject->GetComponent<MagicJar>();
    endController = portalObject->GetComponent<EndController>();
  }
  // Without a jar, which includes having no portal object at all, the scene portal route is taken.
  if (!magicJar) {
    StartSequence(animate(), "animate");
    return;
  }
  if (engine::AudioSource* source = audioSource.Get()) source->SetClip(enterClip);
  // Clears a flag left raised by an earlier trip, which would start the way out too soon.
  animateOutOfPortal = false;
  StartSequence(animateIntoMagicJar(), "animateIntoMagicJar");
}

void BallToPortal::Blend(engine::Vec3 fromScale, engine::Vec3 toScale, engine::Color fromColor,
                         engine::Color toColor) {
  // The last step of each loop takes `time` past 1; the clamp makes that step land exactly on the
  // final scale and colour.
  const float t = std::clamp(time, 0.0f, 1.0f);
  transform().SetLocalScale(engine::Vec3::Lerp(fromScale, toScale, t));
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get())
    sprite->color = engine::Color::Lerp(fromColor, toColor, t);
}

// Starts the move and returns at once, so the slide runs alongside the fade. Only x and y are
// tweened; z stays.
void BallToPortal::SlideTo(engine::Vec3 target) {
  engine::TweenSystem* tweens = engine().tweens();
  if (!tweens) return;
  engine::TweenParams params;
  params.duration = kSlideSeconds;
  tweens->MoveTo(gameObject(), target.xy(), params);
}

engine::Sequence BallToPortal::animate() {
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
  co_await engine::NextFrame{};
  if (engine::GameObject* p = portal.Get()) SlideTo(p->transform().position());
  if (EndController* end = endController.Get()) end->ParticleEffect();
  // The clock advances before the wait and the blend is drawn after it. With 0.4 s frames, `time`
  // goes 0.4, 0.8, 1.2, and the third blend is the finished one.
  while (time <= 1) {
    time += engine().time().deltaTime();
    co_await engine::NextFrame{};
    Blend(startingScale, kHalf, kOpaque, kTransparent);
  }
  // The level is not loaded here: Update first waits for the sound to end.
  loadNextLevel = true;
}

engine::Sequence BallToPortal::animateIntoMagicJar() {
  co_await engine::NextFrame{};
  // The clip was set in EnterPortal, before this sequence began.
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
  co_await engine::NextFrame{};
  if (MagicJar* jar = magicJar.Get()) SlideTo(jar->transform().position());
  while (time <= 1) {
    time += engine().time().deltaTime();
    co_await engine::NextFrame{};
    Blend(startingScale, kHalf, kOpaque, kTransparent);
  }
  animateOutOfPortal = true;
}

engine::Sequence BallToPortal::animateOutOfMagicJar() {
  co_await engine::NextFrame{};
  MagicJar* jar = magicJar.Get();
  engine::GameObject* exit = jar ? jar->TeleportLocation.Get() : nullptr;
  if (exit) {
    const engine::Vec3 here = transform().position();
    const engine::Vec3 there = exit->transform().position();
    // The jump happens while the object is fully transparent, so it is not seen. Its own z is kept
    // to preserve its depth.
    transform().SetPosition(engine::Vec3{there.x, there.y, here.z});
  } else {
    // The teleport location is gone (scene files always name one): the ball comes out
    // where it went in rather than staying hidden.
    engine::Log::Info("Magic jar without a teleport location: the ball comes out at the jar");
  }
  co_await engine::NextFrame{};
  // The way in left the clock above 1. Without this reset the loop would be skipped and the object
  // would stay transparent.
  time = 0;
  while (time <= 1) {
    time += engine().time().deltaTime();
    co_await engine::NextFrame{};
    Blend(kHalf, startingScale, kTransparent, kOpaque);
  }
  // Puts the ball where the animation ended, keeping the ball's own z, before Update switches it
  // on.
  if (engine::GameObject* b = ball.Get()) {
    const engine::Vec3 here = transform().position();
    b->transform().SetPosition(engine::Vec3{here.x, here.y, b->transform().position().z});
  }
  // Despite its name, this flag makes Update switch the ball on and this object off.
  setBallToInactive = true;
}

void BallToPortal::Update() {
  engine::AudioSource* source = audioSource.Get();
  // A missing audio source counts as silent, so a trip without sound still moves on.
  auto sounding = [source] { return source && source->isPlaying(); };
  if (loadNextLevel && !sounding() && endController) {
    // The scene portal takes over: it reports the trip and loads its next scene.
    EndController* end = endController.Get();
    // The controller pointer is fetched first, then this object goes off before the load is
    // requested; the return keeps the later steps from running on it.
    gameObject().SetActive(false);
    end->LoadPortalLevel();
    return;
  }
  if (animateOutOfPortal && !sounding()) {
    if (source) {
      source->SetClip(exitClip);
      source->Play();
    }
    // Cleared so that the way out starts only once. The exit sound begins just before the sequence
    // and has to finish before the ball is shown.
    animateOutOfPortal = false;
    StartSequence(animateOutOfMagicJar(), "animateOutOfMagicJar");
  }
  if (setBallToInactive && !sounding()) {
    if (engine::GameObject* b = ball.Get()) b->SetActive(true);
    gameObject().SetActive(false);
  }
}

}  // namespace game
