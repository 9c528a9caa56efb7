// A small vector picture of a modifier kind, drawn with filled shapes: arrows for the four
// gravities, a spring for the jump, plus and minus for the sizes, a ring for "nothing";
// and the gem of the collectables, for the HUD's count.
//
// The picture is made of child objects ("Icon Part"), each with a SpriteRenderer; they
// are made before the first frame (or by SetPicture) and replaced whenever the picture
// changes, so they follow the object's pose, scale and active state. The whole picture
// fits in a `size` × `size` square (world units before the object's scale) centred on
// the object.
//
// Scene files name pictures by their names below ("arrowNorth", "spring", ...).
// Main thread only. SetPicture may be called from any callback except a Draw.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/render/vector_shape.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/ref.h"

namespace game {

enum class ModifierPicture : int {
  empty = 0,  // nothing is drawn
  arrowWest = 1,
  arrowNorth = 2,
  arrowEast = 3,
  arrowSouth = 4,
  spring = 5,
  plus = 6,
  minus = 7,
  ring = 8,
  gem = 9,
};

class ModifierIcon : public engine::Component {
 public:
  // Authored: picture, color, size, sortingOrder.
  static void DeclareFields(engine::FieldList<ModifierIcon>& f);

  ModifierPicture picture = ModifierPicture::empty;
  engine::Color color = engine::Color::White();
  float size = 1;        // world units before the object's scale
  int sortingOrder = 0;  // of every part

  // The picture's filled shapes in a unit square centred on the origin, all in `color`,
  // in drawing order (screen-space widgets draw the same picture from these).
  static std::vector<engine::VectorShape> PictureShapes(ModifierPicture p, engine::Color color);

  // Shows `p` from now on (and sets `picture`); the old parts go at the end of the frame.
  void SetPicture(ModifierPicture p);
  // The parts of the picture shown now, in drawing order of creation.
  const std::vector<engine::Ref<engine::GameObject>>& parts() const { return parts_; }

 protected:
  void Start() override;

 private:
  void Build();

  bool built_ = false;
  std::vector<engine::Ref<engine::GameObject>> parts_;
};

}  // namespace game

namespace engine {
template <>
const FieldCodec& CodecFor<game::ModifierPicture>();
}  // namespace engine
