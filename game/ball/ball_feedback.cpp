#include "game/ball/ball_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/render/affine2.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/progress/settings.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
// The flash of an empty press starts from this red and fades back to the ball's colour.
constexpr engine::Color kEmptyFlash{1.0f, 0.33f, 0.27f, 1.0f};
// ... and that of a press that came when it could do nothing (in the air) from this
// softer grey-blue: not a fault of the list, only of the moment.
constexpr engine::Color kNotNowFlash{0.62f, 0.7f, 0.86f, 1.0f};

// Degrees that turn local +y onto `away`.
float UpTo(engine::Vec2 away) {
  // The -90 is there because atan2 measures from +x: away (0, 1) gives 90 - 90 = 0, and away (1,
  // 0) gives -90.
  return std::atan2(away.y, away.x) * 180.0f / kPi - 90.0f;
}

}  // namespace

void BallFeedback::DeclareFields(engine::FieldList<BallFeedback>& f) {
  f.Field("audioSource", &BallFeedback::audioSource)
      .Field("jumpSound", &BallFeedback::jumpSound)
      .Field("growSound", &BallFeedback::growSound)
      .Field("shrinkSound", &BallFeedback::shrinkSound)
      .Field("emptySound", &BallFeedback::emptySound)
      .Field("notNowSound", &BallFeedback::notNowSound)
      .Field("pickupSound", &BallFeedback::pickupSound)
      .Field("jumpDust", &BallFeedback::jumpDust)
      .Field("landDust", &BallFeedback::landDust)
      .Field("dustSpeed", &BallFeedback::dustSpeed)
      .Field("squashSpeed", &BallFeedback::squashSpeed)
      .Field("fullSquashSpeed", &BallFeedback::fullSquashSpeed)
      .Field("maxSquash", &BallFeedback::maxSquash)
      .Field("squashTime", &BallFeedback::squashTime)
      .Field("flashTime", &BallFeedback::flashTime);
}

void BallFeedback::Awake() {
  sprite_ = GetComponent<engine::SpriteRenderer>();
}

void BallFeedback::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
  engine::AudioSource* source = audioSource.Get();
  if (!source || !clip) return;
  source->SetClip(clip);
  source->Play();
}

// Reads only the x scale, so it expects a uniformly scaled ball; fabs keeps the radius positive
// under a mirrored scale.
float BallFeedback::Radius() const {
  const auto* circle = GetComponent<engine::CircleCollider2D>();
  return (circle ? circle->radius() : 0.5f) * std::fabs(transform().lossyScale().x);
}

void BallFeedback::Dust(const engine::TemplateRef& dust, engine::Vec2 point, engine::Vec2 away) {
  if (!dust) return;
  if (engine::GameObject* puff =
          engine::Instantiate(engine(), dust, {point, transform().position().z}, UpTo(away))) {
    // Bigger balls raise more dust.
    const float s = std::clamp(Radius() / 0.5f, 0.5f, 3.0f);
    // A radius of 0.5 gives scale 1 and a radius of 1 gives 2; a radius of 2 would give 4 but is
    // held at 3.
    puff->transform().SetLocalScale({s, s, 1});
  }
}

void BallFeedback::OnJump(engine::Vec2 away) {
  Play(jumpSound);
  Dust(jumpDust, transform().position().xy() - away * Radius(), away);
}

void BallFeedback::RumblePads(engine::Engine& e, float low, float high, uint32_t ms) {
  if (!Settings::CurrentRumble()) return;
  engine::Input* input = e.input();
  if (!input) return;
  for (const engine::Pad& pad : input->pads()) input->Rumble(pad.instanceId(), low, high, ms);
}

void BallFeedback::OnSizeStep(bool up) {
  Play(up ? growSound : shrinkSound);
}

void BallFeedback::OnNothingLeft() {
  Play(emptySound);
  Flash(kEmptyFlash);
}

void BallFeedback::OnNotNow() {
  Play(notNowSound);
  Flash(kNotNowFlash);
}

void BallFeedback::Flash(engine::Color from) {
  if (Settings::CurrentNoFlashing()) return;  // the sound alone tells it
  engine::SpriteRenderer* sprite = sprite_.Get();
  if (!sprite) return;
  if (flashAge_ < 0) flashFrom_ = sprite->color;
  flashAge_ = 0;
  flashColor_ = from;
  sprite->color = from;
}

void BallFeedback::OnPickup() {
  Play(pickupSound);
}

void BallFeedback::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.contactCount == 0) return;
  const engine::ContactPoint2D& contact = collision.GetContact(0);
  // The speed with which the ball met the surface, along the contact normal.
  const float impact = engine::Vec2::Dot(collision.relativeVelocity, contact.normal);
  if (impact >= dustSpeed) Dust(landDust, contact.point, contact.normal);
  if (impact < squashSpeed || !(fullSquashSpeed > squashSpeed)) return;
  // A hard landing is felt in the hands too, the harder the stronger.
  const float hardness = std::clamp((impact - squashSpeed) / (fullSquashSpeed - squashSpeed), 0.0f, 1.0f);
  RumblePads(engine(), 0.25f + 0.35f * hardness, 0.1f + 0.2f * hardness, 120);
  if (Settings::CurrentReduceMotion()) return;  // no squash
  const float depth =
      maxSquash * std::clamp((impact - squashSpeed) / (fullSquashSpeed - squashSpeed), 0.2f, 1.0f);
  // A harder impact than the one still showing takes over.
  if (squashAge_ >= 0 && depth < squashNow_) return;
  squashDepth_ = depth;
  squashAge_ = 0;
  squashNormal_ = contact.normal;
}

void BallFeedback::Update() {
  const float dt = engine().time().deltaTime();
  if (flashAge_ >= 0) {
    flashAge_ += dt;
    const float u = flashTime > 0 ? std::min(1.0f, flashAge_ / flashTime) : 1.0f;
    if (engine::SpriteRenderer* sprite = sprite_.Get())
      sprite->color = engine::Color::Lerp(flashColor_, flashFrom_, u);
    if (u >= 1) flashAge_ = -1;
  }
  if (squashAge_ >= 0) {
    squashAge_ += dt;
    const float u = squashTime > 0 ? squashAge_ / squashTime : 1.0f;
    // Flattens at once, then springs back with a small overshoot.
    squashNow_ = u >= 1 ? 0 : squashDepth_ * std::cos(u * kPi * 0.5f) * (1 - u * 0.35f);
    if (u >= 1) squashAge_ = -1;
    ApplySquash();
  }
}

void BallFeedback::ApplySquash() {
  engine::RenderSystem* render = engine().render();
  if (!render) return;
  if (squashNow_ <= 0) {
    render->ClearDrawDeform(gameObject());
    return;
  }
  // Flatter along the impact normal, wider across it, about the point that touched.
  const engine::Vec2 n = squashNormal_;
  const float along = 1 - squashNow_;
  const float across = 1 + squashNow_ * 0.6f;
  // Scaling by `along` on n and `across` on the perpendicular: across*I + (along-across)*n*n^T.
  const float k = along - across;
  // For n = (0, 1) and a squash of 0.22, along is 0.78, across 1.132 and k -0.352, giving 1.132 on
  // x and 0.78 on y.
  const engine::Affine2 deform{
      across + k * n.x * n.x, k * n.x * n.y, k * n.x * n.y, across + k * n.y * n.y, 0, 0};
  render->SetDrawDeform(gameObject(), deform, n * -Radius());
}

void BallFeedback::OnDisable() {
  squashAge_ = -1;
  squashNow_ = 0;
  if (engine::RenderSystem* render = engine().render()) render->ClearDrawDeform(gameObject());
  // flashFrom_ holds a real colour only while a flash runs, so the sprite is left alone otherwise.
  if (flashAge_ >= 0) {
    if (engine::SpriteRenderer* sprite = sprite_.Get()) sprite->color = flashFrom_;
    flashAge_ = -1;
  }
}

}  // namespace game
