// A HUD card of one modifier kind, drawn as a UI graphic: a rounded card in `cardColor`
// filling the rectangle and on it the pickup's picture of the kind (an arrow, the
// spring, plus, minus or the ring, see ModifierIcon) in `pictureColor`, inset by
// `padding` (a fraction of the card's shorter side) on every side.
//
// `color` is a tint over the whole card (white: the artwork as authored): the HUD dims
// spent cards through it, and a selectable's tint multiplies in as for any graphic.
// Main thread only.
#pragma once

#include <vector>

#include "engine/render/shape_tessellator.h"
#include "engine/render/vector_shape.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/graphic.h"
#include "game/core/modifier_icon.h"

namespace game {

class ModifierCardIcon : public engine::Graphic {
 public:
  // Authored: color, picture, pictureColor, cardColor, padding.
  static void DeclareFields(engine::FieldList<ModifierCardIcon>& f);

  ModifierPicture picture = ModifierPicture::empty;
  engine::Color pictureColor = engine::Color::White();
  engine::Color cardColor = engine::Color::Clear();  // clear: no card, the picture alone
  float padding = 0.15f;

  void DrawGraphic(engine::UiDrawContext& ctx, const engine::UiRect& rect) override;

 private:
  engine::Mesh2D mesh_;
  // The picture's shapes, made again only when `picture` or `pictureColor` changes.
  std::vector<engine::VectorShape> shapes_;
  ModifierPicture shapesOf_ = ModifierPicture::empty;
  engine::Color shapesColor_;
  bool shapesMade_ = false;
};

}  // namespace game
