// The death objects and the spawn-in effect of the game's content, and the two helpers
// that remove death objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/level/death_animation_helper.h"
#include "game/level/death_controller.h"
#include "game/level/death_sfx_helper.h"
#include "game/level/explosion.h"
#include "support/core_fixture.h"
#include "support/shipped_content.h"

namespace gbtest {
namespace {

using engine::GameObject;
using engine::TemplateRef;
using engine::Vec3;

// Frames until `o` is gone (destroyed at the end of a frame), at most `limit`.
int FramesUntilGone(SceneFixture& f, engine::Ref<GameObject> o, int limit) {
  // Counting starts at 1, so the result is the number of steps taken, including the one that
  // removed the object. The Ref turns false once its object is destroyed, which a raw pointer
  // could not show. An object that outlives the limit gives -1, which also fails the callers that
  // only ask for more than some number of frames.
  for (int i = 1; i <= limit; ++i) {
    f.Step();
    if (!o) return i;
  }
  return -1;
}

// The sound is checked before any step, so it has to start while the object is being instantiated.
// The clip length is read up front because the helper and its source are gone once the frames have
// been counted.
TEST(DeathObjectsTest, TheSpawnEffectSoundsAtOnceAndRemovesItselfWhenTheSoundIsOver) {
  CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[]")));
  GameObject* o = engine::Instantiate(f.engine, TemplateRef{"spawnIn"}, Vec3{1, 2, 0});
  ASSERT_NE(o, nullptr);
  auto* helper = o->GetComponent<game::DeathSFXHelper>();
  ASSERT_NE(helper, nullptr);
  ASSERT_NE(helper->audioSource.Get(), nullptr);
  EXPECT_TRUE(helper->audioSource->isPlaying()) << "the sound starts with the object";
  const double seconds = helper->audioSource->clip()->length();
  EXPECT_GT(seconds, 0.05);
  EXPECT_LT(seconds, 2.0);
  const int frames = FramesUntilGone(f, engine::Ref<GameObject>(o), 300);
  // Removal can only fall on a whole frame, hence the margin of three. With a dt of 1/60 s, a 0.5
  // s clip should take about 30 frames, and roughly 27 to 33 pass.
  EXPECT_NEAR(frames * f.dt, seconds, 3 * f.dt);
}

TEST(DeathObjectsTest, EachDeathObjectPlaysItsAnimationAndSoundAndGoesWhenBothAreOver) {
  CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[]")));
  for (const char* name : {"ballExplosion", "ballBorder", "ballLaser"}) {
    SCOPED_TRACE(name);
    GameObject* o = engine::Instantiate(f.engine, TemplateRef{name}, Vec3{1, 2, 0});
    ASSERT_NE(o, nullptr);
    auto* helper = o->GetComponent<game::DeathAnimationHelper>();
    auto* anim = o->GetComponent<engine::Animator>();
    ASSERT_NE(helper, nullptr);
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(helper->audioSource.Get(), nullptr);
    EXPECT_TRUE(helper->audioSource->isPlaying()) << "the sound starts with the object";
    const double sound = helper->audioSource->clip()->length();
    // The first clip of the controller is taken as the death animation; at() throws if there is
    // none, so an empty controller cannot slip through.
    const double animation = anim->controller.clips.at(0).length;
    EXPECT_GT(sound, 0.05);
    EXPECT_GT(animation, 0.2);
    const int frames = FramesUntilGone(f, engine::Ref<GameObject>(o), 300);
    // The longer of the two decides: a sound of 0.4 s with an animation of 0.7 s should keep the
    // object for about 0.7 s.
    EXPECT_NEAR(frames * f.dt, std::max(sound, animation), 3 * f.dt);
  }
}

TEST(DeathObjectsTest, TheExplosionScattersItsPiecesOnceInRandomDirections) {
  CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[]")));
  GameObject* o = engine::Instantiate(f.engine, TemplateRef{"ballExplosion"}, Vec3{0, 0, 0});
  ASSERT_NE(o, nullptr);
  auto* explosion = o->GetComponent<game::Explosion>();
  ASSERT_NE(explosion, nullptr);
  ASSERT_GE(explosion->pices.size(), 4u);
  f.Step(3);
  std::vector<engine::Vec2> directions;
  for (const auto& p : explosion->pices) {
    ASSERT_TRUE(p);
    const engine::Vec2 v = p->velocity();
    // One step of up to 100 N on a light piece, plus the fall.
    EXPECT_GT(v.Length(), 0.05f);
    directions.push_back(v);
    EXPECT_NE(p->angularVelocity(), 0) << "spun by the torque";
  }
  bool differ = false;
  // The dot product is the product of the lengths times the cosine, so this asks for a cosine
  // below 0.9, an angle of more than about 26 degrees from the first piece. For (1, 0) and (1, 1)
  // the dot product is 1 and the bound about 1.27, so they differ. One such piece is enough.
  for (size_t i = 1; i < directions.size(); ++i)
    differ |= engine::Vec2::Dot(directions[0], directions[i]) <
              0.9f * directions[0].Length() * directions[i].Length();
  EXPECT_TRUE(differ) << "the pieces fly in different directions";
}

// The debris of a death must not push the ball that comes back at the start: the shipped
// pieces pass through the shipped ball (and still land on the floor).
TEST(DeathObjectsTest, ExplosionPiecesNeverTouchABall) {
  CoreFixture f(gbtest::ShippedContent());
  // The floor is 1 high and centred at y = -1, so its top lies at -0.5. Ball and explosion are
  // both created at the origin, where pieces that could touch the ball would do so straight away.
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([
      {"name": "Floor", "transform": {"position": [0, -1]}, "components": [{"type": "BoxCollider2D", "size": [40, 1]}]}])")));
  GameObject* ball = engine::Instantiate(f.engine, TemplateRef{"ball"}, Vec3{0, 0, 0});
  ASSERT_NE(ball, nullptr);
  auto* ballCollider = ball->GetComponent<engine::Collider2D>();
  ASSERT_NE(ballCollider, nullptr);
  GameObject* o = engine::Instantiate(f.engine, TemplateRef{"ballExplosion"}, Vec3{0, 0, 0});
  ASSERT_NE(o, nullptr);
  auto* explosion = o->GetComponent<game::Explosion>();
  ASSERT_NE(explosion, nullptr);
  bool landed = false;
  for (int frame = 0; frame < 60; ++frame) {
    f.Step();
    for (const auto& p : explosion->pices) {
      if (!p) continue;
      for (engine::Collider2D* c : p->attachedColliders()) {
        EXPECT_FALSE(c->IsTouching(*ballCollider)) << "frame " << frame;
        // Collected over all frames, since a piece may bounce off again. Without this check the
        // test would also pass for pieces that collide with nothing at all.
        landed |= c->IsTouching(*f.Find("Floor")->GetComponent<engine::Collider2D>());
      }
    }
  }
  EXPECT_TRUE(landed) << "the pieces are still solid to the level";
}

// One weightless piece: a push and a spin on the step after each activation, and none
// between them.
TEST(DeathObjectsTest, TheExplosionScattersAgainEachTimeItsObjectBecomesActive) {
  CoreFixture f;
  // With no gravity on the piece, any motion seen after it has been stilled must come from another
  // scatter.
  f.AddTemplate("bang", SceneFixture::Template(R"({"name": "Bang",
      "components": [{"type": "Explosion", "pices": ["Bang/Piece"]}],
      "children": [{"name": "Piece", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                                                    {"type": "CircleCollider2D", "radius": 0.1}]}]})"));
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[]")));
  GameObject* o = engine::Instantiate(f.engine, TemplateRef{"bang"}, Vec3{});
  ASSERT_NE(o, nullptr);
  auto* piece = f.Find("Bang/Piece")->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(piece, nullptr);
  // Clears both the push and the spin, so that the next check sees only what happened since.
  auto still = [&] {
    piece->SetVelocity(engine::Vec2{0, 0});
    piece->SetAngularVelocity(0);
  };
  f.Step(2);
  EXPECT_GT(piece->angularVelocity(), 0) << "spun on activation";
  still();
  f.Step(2);
  EXPECT_EQ(piece->angularVelocity(), 0) << "once per activation";
  EXPECT_EQ(piece->velocity(), (engine::Vec2{0, 0}));
  // Off and on again with no step between them still has to count as a new activation.
  o->SetActive(false);
  o->SetActive(true);
  f.Step(2);
  EXPECT_GT(piece->angularVelocity(), 0) << "spun again";
}

// A death object with an explosion of no pieces, removed by its sound helper.
TEST(DeathObjectsTest, AnExplosionWithoutPiecesScattersNothingAndIsStillRemoved) {
  CoreFixture f;
  f.AddTemplate("bare", SceneFixture::Template(R"({"name": "Bare", "components": [
      {"type": "AudioSource", "clip": "pop", "playOnAwake": true},
      {"type": "DeathSFXHelper", "audioSource": "Bare"}, {"type": "Explosion"}]})"));
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[]")));
  GameObject* o = engine::Instantiate(f.engine, TemplateRef{"bare"}, Vec3{});
  ASSERT_NE(o, nullptr);
  // More than one frame shows that the sound held the object for a while; the -1 for an object
  // never removed fails here too.
  EXPECT_GT(FramesUntilGone(f, engine::Ref<GameObject>(o), 120), 1);
}

TEST(DeathObjectsTest, TheAnimationHelperWaitsForTheAnimationAndThenForTheSound) {
  CoreFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[]")));
  GameObject* withSound = f.engine.CreateObject("With Sound");
  // The source is added before the helper, which is expected to hold it right away, without an
  // assignment or a frame in between.
  auto* source = withSound->AddComponent<engine::AudioSource>();
  source->SetClip(engine::AudioClips::Get("explosion"));
  auto* helper = withSound->AddComponent<game::DeathAnimationHelper>();
  EXPECT_EQ(helper->audioSource.Get(), source);
  GameObject* silent = f.engine.CreateObject("Silent");
  auto* silentHelper = silent->AddComponent<game::DeathAnimationHelper>();
  EXPECT_EQ(silentHelper->audioSource.Get(), nullptr);

  // Neither object makes a sound here, so silence alone must not remove them while the animation
  // end is still to come.
  f.Step(30);
  ASSERT_TRUE(engine::Ref<GameObject>(withSound) && engine::Ref<GameObject>(silent))
      << "no animation end yet";

  // The sound starts first so that the end of the animation finds it in progress.
  source->Play();
  helper->FinishedAnimation();
  silentHelper->FinishedAnimation();
  // Taken before the step, because the silent object is destroyed in it and its raw pointer must
  // not be used afterwards.
  engine::Ref<GameObject> soundRef(withSound), silentRef(silent);
  f.Step();
  EXPECT_FALSE(silentRef) << "no sound to wait for";
  EXPECT_TRUE(soundRef) << "the sound is still playing";
  EXPECT_GT(FramesUntilGone(f, soundRef, 200), 30);
}

TEST(DeathObjectsTest, TheSoundHelperRemovesAnObjectWhoseSourceIsSilentOrMissing) {
  CoreFixture f;
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene("[]")));
  GameObject* silent = f.engine.CreateObject("Silent");
  // The right side of an assignment is evaluated first since C++17, so the source exists before
  // the helper is added. It has no clip and is never played.
  silent->AddComponent<game::DeathSFXHelper>()->audioSource = silent->AddComponent<engine::AudioSource>();
  GameObject* missing = f.engine.CreateObject("Missing");
  missing->AddComponent<game::DeathSFXHelper>();
  engine::Ref<GameObject> a(silent), b(missing);
  f.Step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST(DeathObjectsTest, TheShippedBallNamesItsThreeDeathObjects) {
  CoreFixture f(gbtest::ShippedContent());
  ASSERT_TRUE(f.LoadScene(SceneFixture::Scene(R"([{"template": "ball", "name": "Ball"}])")));
  auto* death = f.Find("Ball")->GetComponent<game::DeathController>();
  ASSERT_NE(death, nullptr);
  // These are the template names that the animation and sound test above instantiates, so a
  // renamed template has to be changed in the ball and in both tests.
  EXPECT_EQ(death->ballExplosion.name, "ballExplosion");
  EXPECT_EQ(death->ballBorder.name, "ballBorder");
  EXPECT_EQ(death->ballLaser.name, "ballLaser");
}

}  // namespace
}  // namespace gbtest
