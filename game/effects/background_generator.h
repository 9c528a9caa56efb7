// An endless patterned background plane: four tiles in a 2×2 grid drift together slowly
// "downhill", along the gravity of the first ball in play, plus a small random sideways
// drift chosen once for the life of the component; a tile that leaves the wrap limits is
// put back at the opposite limit, so the view never runs out of pattern.
//
// `backgrounds` holds exactly four tile objects, siblings under one parent (a scene file
// with any other number is refused at load). Their order encodes their place and changes
// as tiles wrap:
//   0 bottom left   1 bottom right   2 top right   3 top left
// Each tile is `size`.x wide and `size`.y high; the tiles' local positions (relative to
// their parent) stay within -size..+size on each axis. Place the parent where the camera
// looks: the four tiles always cover at least half a tile on each side of it.
//
// Units: `size` in world units of the parent's space, `speed` in world units per game
// second. The drift runs on game time, so it stands still while the game is paused.
//
// Main thread only.
#pragma once

#include <array>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/ref.h"

namespace game {

// The four tiles, in grid order.
using BackgroundTiles = std::array<engine::Ref<engine::GameObject>, 4>;

class BackgroundGenerator : public engine::Component {
 public:
  // Authored: backgrounds (required, exactly four objects), size.
  static void DeclareFields(engine::FieldList<BackgroundGenerator>& f);

  BackgroundTiles backgrounds;
  // Wrap limits: a tile whose local x leaves -size.x..+size.x (or y, -size.y..+size.y)
  // is moved to the opposite limit.
  engine::Vec2 size{1, 1};
  // The drift direction from gravity, unit length; (0, -1) until a ball exists, and the
  // last one seen after the ball list becomes empty.
  engine::Vec2 backgroundDirection{0, -1};
  // The random extra drift, length 0.1, chosen before the first frame.
  engine::Vec2 direction;
  // Drift speed, chosen before the first frame in 0.1..0.2.
  float speed = 0;

  // One frame of drift over `dt` game seconds, then the wraps (Update calls it with the
  // frame time).
  void Drift(float dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  void FollowGravity();
  void Wrap();
};

}  // namespace game

namespace engine {
// Exactly four object references, none null.
template <>
const FieldCodec& CodecFor<game::BackgroundTiles>();
}  // namespace engine
