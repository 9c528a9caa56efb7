/*
 * Loads, drifts and wraps the four tiles of a moving background. The codec at the top checks the
 * authored list while a scene is read, so the drift code can index four slots. Start draws the
 * speed and the sideways drift; after that Update hands the frame time to Drift, which refreshes
 * the direction from the first ball's gravity, moves the tiles by one shared step and ends in
 * Wrap. Wrap relies on the order of the array to know which tile is on which side, so it reorders
 * the array whenever it moves a tile.
 */
#include "game/effects/background_generator.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "game/ball/ball_controller.h"
#include "game/core/game_manager.h"
#include "game/core/multiplayer_controller.h"
#include "game/progress/settings.h"

namespace engine {

namespace {

class BackgroundTilesCodec final : public FieldCodec {
 public:
  const char* kind() const override { return "list of four object references"; }
  // `field` may be null: the elements are then still read and checked, but with no slot to store
  // into. Elements are stored as they are read, so a failure at element 2 leaves 0 and 1 already
  // written.
  bool Read(const nlohmann::json& value, void* field, LoadContext& ctx, std::string& error) const override {
    if (!value.is_array()) {
      error = std::string("expected a list of four object references, got ") + JsonKindName(value);
      return false;
    }
    if (value.size() != 4) {
      error = "expected exactly four tiles (bottom left, bottom right, top right, top left), got " +
              std::to_string(value.size());
      return false;
    }
    auto* tiles = static_cast<game::BackgroundTiles*>(field);
    const FieldCodec& element = CodecFor<Ref<GameObject>>();
    for (size_t i = 0; i < 4; ++i) {
      if (value[i].is_null()) {
        error = "element " + std::to_string(i) + ": a tile is needed, got null";
        return false;
      }
      if (!element.Read(value[i], tiles ? &(*tiles)[i] : nullptr, ctx, error)) {
        error = "element " + std::to_string(i) + ": " + error;
        return false;
      }
    }
    return true;
  }
};

}  // namespace

template <>
const FieldCodec& CodecFor<game::BackgroundTiles>() {
  // One stateless codec shared by all callers, built at the first call.
  static const BackgroundTilesCodec codec;
  return codec;
}

}  // namespace engine

namespace game {

void BackgroundGenerator::DeclareFields(engine::FieldList<BackgroundGenerator>& f) {
  f.Field("backgrounds", &BackgroundGenerator::backgrounds)
      .Required()
      .Field("size", &BackgroundGenerator::size);
}

void BackgroundGenerator::Start() {
  engine::Random& random = engine().random();
  // Both draws come from the run's shared generator, so adding, removing or swapping draws here
  // changes what later users of it get for the same seed.
  speed = random.Range(0.1f, 0.2f);
  direction = random.InsideUnitCircle().Normalized() * 0.1f;
  backgroundDirection = engine::Vec2{0, -1};
}

void BackgroundGenerator::Update() {
  if (Settings::CurrentReduceMotion()) return;  // the background stands still
  Drift(engine().time().deltaTime());
}

void BackgroundGenerator::Drift(float dt) {
  FollowGravity();
  // The sum of a unit vector and one of length 0.1 is 0.9 to 1.1 long, so at speed 0.2 a tile
  // moves at most 0.22 units per second.
  const engine::Vec2 step = (backgroundDirection + direction) * (speed * dt);
  for (const auto& tile : backgrounds) {
    engine::GameObject* t = tile.Get();
    if (!t) continue;
    const engine::Vec3 p = t->transform().localPosition();
    // Also forces local z to 0, so depth has to be set on the parent.
    t->transform().SetLocalPosition(engine::Vec3{p.x + step.x, p.y + step.y, 0});
  }
  Wrap();
}

void BackgroundGenerator::FollowGravity() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  const MultiplayerController* players = gm->multiplayerController.Get();
  if (!players || players->balls.empty()) return;
  const BallController* first = players->balls.front().Get();
  if (!first) return;
  // A ball without gravity yet (zero vector) has no downhill: keep the last direction.
  const engine::Vec2 g = first->gravityVector.Normalized();
  if (g != engine::Vec2{}) backgroundDirection = g;
}

// Each branch moves a tile to the opposite limit and swaps it with its neighbour. With size.x 10,
// tile 1 passing 10 is put at -10, left of tile 0 near 0, so the two trade indices.
void BackgroundGenerator::Wrap() {
  for (const auto& tile : backgrounds)
    if (!tile) return;  // a tile destroyed with its scene: nothing left to wrap safely
  auto local = [this](int i) { return backgrounds[i]->transform().localPosition(); };
  auto place = [this](int i, float x, float y) {
    backgrounds[i]->transform().SetLocalPosition(engine::Vec3{x, y, 0});
  };

  // Bottom row (0, 1), then top row (3, 2): at most one wrap each.
  if (local(1).x > size.x) {
    place(1, -size.x, local(1).y);
    std::swap(backgrounds[0], backgrounds[1]);
  } else if (local(0).x < -size.x) {
    place(0, size.x, local(0).y);
    std::swap(backgrounds[0], backgrounds[1]);
  }
  if (local(2).x > size.x) {
    place(2, -size.x, local(2).y);
    std::swap(backgrounds[2], backgrounds[3]);
  } else if (local(3).x < -size.x) {
    place(3, size.x, local(3).y);
    std::swap(backgrounds[2], backgrounds[3]);
  }
  // Left column (0, 3), then right column (1, 2), on the indices the rows left.
  if (local(3).y > size.y) {
    place(3, local(3).x, -size.y);
    std::swap(backgrounds[0], backgrounds[3]);
  } else if (local(0).y < -size.y) {
    place(0, local(0).x, size.y);
    std::swap(backgrounds[0], backgrounds[3]);
  }
  if (local(2).y > size.y) {
    place(2, local(2).x, -size.y);
    std::swap(backgrounds[1], backgrounds[2]);
  } else if (local(1).y < -size.y) {
    place(1, local(1).x, size.y);
    std::swap(backgrounds[1], backgrounds[2]);
  }
}

}  // namespace game
