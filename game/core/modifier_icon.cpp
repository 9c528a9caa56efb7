#include "game/core/modifier_icon.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

template <>
const FieldCodec& CodecFor<game::ModifierPicture>() {
  using game::ModifierPicture;
  static const FieldCodec* codec =
      MakeEnumCodec({{"empty", static_cast<int>(ModifierPicture::empty)},
                     {"arrowWest", static_cast<int>(ModifierPicture::arrowWest)},
                     {"arrowNorth", static_cast<int>(ModifierPicture::arrowNorth)},
                     {"arrowEast", static_cast<int>(ModifierPicture::arrowEast)},
                     {"arrowSouth", static_cast<int>(ModifierPicture::arrowSouth)},
                     {"spring", static_cast<int>(ModifierPicture::spring)},
                     {"plus", static_cast<int>(ModifierPicture::plus)},
                     {"minus", static_cast<int>(ModifierPicture::minus)},
                     {"ring", static_cast<int>(ModifierPicture::ring)}});
  return *codec;
}

}  // namespace engine

namespace game {

using engine::Vec2;

namespace {

// Shapes are laid out in a unit square centred on the origin and scaled by `size`.

// An arrow pointing east: a shaft and a head, one outline (not convex).
std::vector<Vec2> EastArrow() {
  return {{-0.40f, -0.11f}, {0.02f, -0.11f}, {0.02f, -0.30f}, {0.42f, 0.0f},
          {0.02f, 0.30f},   {0.02f, 0.11f},  {-0.40f, 0.11f}};
}

std::vector<Vec2> Plus() {
  const float w = 0.11f, e = 0.38f;
  return {{-w, -e}, {w, -e}, {w, -w}, {e, -w}, {e, w},   {w, w},
          {w, e},   {-w, e}, {-w, w}, {-e, w}, {-e, -w}, {-w, -w}};
}

std::vector<Vec2> Box(Vec2 min, Vec2 max) {
  return {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
}

// A strip of width `thickness` along the segment a-b.
std::vector<Vec2> Segment(Vec2 a, Vec2 b, float thickness) {
  Vec2 d = (b - a).Normalized();
  Vec2 n = Vec2{-d.y, d.x} * (thickness / 2);
  return {a - n, b - n, b + n, a + n};
}

}  // namespace

void ModifierIcon::DeclareFields(engine::FieldList<ModifierIcon>& f) {
  f.Field("picture", &ModifierIcon::picture)
      .Field("color", &ModifierIcon::color)
      .Field("size", &ModifierIcon::size)
      .Field("sortingOrder", &ModifierIcon::sortingOrder);
}

void ModifierIcon::Start() {
  if (!built_) Build();
}

void ModifierIcon::SetPicture(ModifierPicture p) {
  picture = p;
  Build();
}

void ModifierIcon::Build() {
  built_ = true;
  // The old parts leave the draw list now and are freed at the end of the frame.
  for (auto& part : parts_)
    if (engine::GameObject* o = part.Get()) {
      o->SetActive(false);
      engine().Destroy(o);
    }
  parts_.clear();

  switch (picture) {
    case ModifierPicture::empty:
      break;
    case ModifierPicture::arrowEast:
    case ModifierPicture::arrowNorth:
    case ModifierPicture::arrowWest:
    case ModifierPicture::arrowSouth: {
      float turn = picture == ModifierPicture::arrowEast    ? 0.0f
                   : picture == ModifierPicture::arrowNorth ? 90.0f
                   : picture == ModifierPicture::arrowWest  ? 180.0f
                                                            : 270.0f;
      std::vector<Vec2> outline = EastArrow();
      for (Vec2& p : outline) p = engine::Rotate(p, turn);
      AddPolygon(std::move(outline));
      break;
    }
    case ModifierPicture::spring: {
      // Two plates and a zigzag coil between them, its corners rounded by discs.
      const float thickness = 0.1f;
      AddPolygon(Box({-0.32f, 0.34f}, {0.32f, 0.44f}));
      AddPolygon(Box({-0.32f, -0.44f}, {0.32f, -0.34f}));
      const int segments = 6;
      std::vector<Vec2> coil;
      for (int i = 0; i <= segments; ++i) {
        float x = (i == 0 || i == segments) ? 0.0f : (i % 2 ? 0.25f : -0.25f);
        coil.push_back({x, -0.34f + 0.68f * static_cast<float>(i) / segments});
      }
      for (int i = 0; i < segments; ++i) AddPolygon(Segment(coil[i], coil[i + 1], thickness));
      for (int i = 1; i < segments; ++i) AddCircle(coil[i], thickness, false);
      break;
    }
    case ModifierPicture::plus:
      AddPolygon(Plus());
      break;
    case ModifierPicture::minus:
      AddPolygon(Box({-0.38f, -0.11f}, {0.38f, 0.11f}));
      break;
    case ModifierPicture::ring:
      AddCircle({0, 0}, 0.6f, true);
      break;
  }
}

void ModifierIcon::AddPolygon(std::vector<Vec2> outline) {
  engine::GameObject* part = engine().CreateObject("Icon Part");
  part->transform().SetParent(&transform(), false);
  auto* sprite = part->AddComponent<engine::SpriteRenderer>();
  sprite->shape = engine::SpriteShape::Polygon;
  for (Vec2& p : outline) p = p * size;
  sprite->points = std::move(outline);
  sprite->color = color;
  sprite->sortingOrder = sortingOrder;
  parts_.emplace_back(part);
}

void ModifierIcon::AddCircle(Vec2 centre, float diameter, bool ring) {
  engine::GameObject* part = engine().CreateObject("Icon Part");
  part->transform().SetParent(&transform(), false);
  part->transform().SetLocalPosition(engine::Vec3{centre * size, 0});
  auto* sprite = part->AddComponent<engine::SpriteRenderer>();
  sprite->shape = ring ? engine::SpriteShape::Ring : engine::SpriteShape::Circle;
  sprite->size = Vec2{diameter, diameter} * size;
  sprite->innerRadius = diameter * size / 3;
  sprite->color = color;
  sprite->sortingOrder = sortingOrder;
  parts_.emplace_back(part);
}

}  // namespace game
