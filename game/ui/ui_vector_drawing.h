// Draws a vector picture (a list of filled shapes, see engine/render/vector_shape.h) into
// a UI rectangle: the picture, `pictureSize` units wide and high and centred on its
// origin, is scaled to fit the rectangle keeping its proportions and centred in it; every
// shape's colour is multiplied by `tint`. For Graphic subclasses, from their DrawGraphic
// only; `scratch` is the caller's mesh buffer, reused from draw to draw.
#pragma once

#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/vector_shape.h"
#include "engine/ui/graphic.h"

namespace game {

void DrawVectorShapes(engine::UiDrawContext& ctx, const engine::UiRect& rect,
                      std::span<const engine::VectorShape> shapes, engine::Vec2 pictureSize,
                      engine::Color tint, engine::Mesh2D& scratch);

// The scale DrawVectorShapes uses: canvas units per picture unit.
float FitScale(const engine::UiRect& rect, engine::Vec2 pictureSize);

}  // namespace game
