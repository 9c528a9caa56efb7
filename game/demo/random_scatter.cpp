/*
 * On Awake, shifts the object by a random offset, then draws a turn only when maxTurn is nonzero.
 */
#include "game/demo/random_scatter.h"

#include "engine/engine.h"

namespace game {

void RandomScatter::Awake() {
  engine::Random& rng = engine().random();
  engine::Vec2 offset = rng.InsideUnitCircle() * radius;
  transform().Translate({offset, 0});
  if (maxTurn != 0) transform().Rotate(rng.Range(-maxTurn, maxTurn));
}

}  // namespace game
