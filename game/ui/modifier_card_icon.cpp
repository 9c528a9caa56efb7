/*
 * Draws the card first and the picture over it, both through DrawVectorShapes with the same tint
 * and the shared mesh_. The picture's shapes are cached between draws, while the card's single
 * shape is built on each draw.
 */
#include "game/ui/modifier_card_icon.h"

#include <algorithm>

#include "game/ui/ui_vector_drawing.h"

namespace game {

void ModifierCardIcon::DeclareFields(engine::FieldList<ModifierCardIcon>& f) {
  DeclareGraphicFields(f);
  f.Field("picture", &ModifierCardIcon::picture)
      .Field("pictureColor", &ModifierCardIcon::pictureColor)
      .Field("cardColor", &ModifierCardIcon::cardColor)
      .Field("padding", &ModifierCardIcon::padding);
}

void ModifierCardIcon::DrawGraphic(engine::UiDrawContext& ctx, const engine::UiRect& rect) {
  const engine::Color tint = drawColor();
  if (cardColor.a > 0) {
    engine::VectorShape card;
    card.shape = engine::SpriteShape::RoundedBox;
    card.size = rect.size;
    card.cornerRadius = 0.22f * std::min(rect.size.x, rect.size.y);
    card.color = cardColor;
    DrawVectorShapes(ctx, rect, std::span<const engine::VectorShape>(&card, 1), rect.size, tint, mesh_);
  }
  // The tint is no part of this test because it is applied at drawing, so dimming a card keeps the
  // cached shapes.
  if (!shapesMade_ || shapesOf_ != picture || shapesColor_ != pictureColor) {
    shapes_ = ModifierIcon::PictureShapes(picture, pictureColor);
    shapesOf_ = picture;
    shapesColor_ = pictureColor;
    shapesMade_ = true;
  }
  // The clamp keeps the inner rectangle from collapsing: a 100 by 60 card with padding 0.15 gets
  // an inset of 9 and an 82 by 42 picture area.
  const float inset = std::clamp(padding, 0.0f, 0.49f) * std::min(rect.size.x, rect.size.y);
  const engine::UiRect inner{rect.min + engine::Vec2{inset, inset},
                             rect.size - engine::Vec2{2 * inset, 2 * inset}};
  DrawVectorShapes(ctx, inner, shapes_, engine::Vec2{1, 1}, tint, mesh_);
}

}  // namespace game
