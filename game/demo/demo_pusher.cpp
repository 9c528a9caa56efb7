/*
 * Pushes a body sideways and makes it jump from keyboard or pad input. Update notes jump presses
 * in `jumpQueued_`, and FixedUpdate applies them along with the sideways force.
 */
#include "game/demo/demo_pusher.h"

#include "engine/engine.h"
#include "engine/input/input.h"

namespace game {

using engine::Key;
using engine::PadButton;

void DemoPusher::Awake() {
  body_ = GetComponent<engine::Rigidbody2D>();
}

void DemoPusher::Update() {
  const engine::Input* in = engine().input();
  if (!in) return;
  bool jump = in->GetKeyDown(Key::UpArrow) || in->GetKeyDown(Key::W);
  for (const engine::Pad& pad : in->pads()) jump = jump || pad.GetButtonDown(PadButton::A);
  // The press is held until a physics step uses it, since a frame may pass without one. Two
  // presses before a step give one jump.
  jumpQueued_ = jumpQueued_ || jump;
}

void DemoPusher::FixedUpdate() {
  const engine::Input* in = engine().input();
  engine::Rigidbody2D* body = body_.Get();
  if (!in || !body) return;
  float x = 0;
  if (in->GetKey(Key::RightArrow) || in->GetKey(Key::D)) x += 1;
  if (in->GetKey(Key::LeftArrow) || in->GetKey(Key::A)) x -= 1;
  for (const engine::Pad& pad : in->pads()) x += pad.leftStick().x;
  // Keys and sticks add up, so D plus a stick at 0.5 makes 1.5, cut to 1.
  x = x < -1 ? -1 : (x > 1 ? 1 : x);
  if (x != 0) body->AddForce({x * force, 0});
  if (jumpQueued_) {
    body->AddForce({0, jumpImpulse}, engine::ForceMode2D::Impulse);
    jumpQueued_ = false;
  }
}

}  // namespace game
