/*
 * Draws a picture in two stages. PictureShapes turns the picture kind into polygons and circles in
 * unit coordinates, without touching any object; Build scales those by `size` and makes one child
 * object for each shape. Start and SetPicture both lead to Build, which drops the parts of the
 * previous picture first, so `parts_` holds just the current one.
 */
#include "game/core/modifier_icon.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

template <>
const FieldCodec& CodecFor<game::ModifierPicture>() {
  using game::ModifierPicture;
  // Built at the first call and kept, so the returned reference stays valid for later callers.
  // Scene files contain these strings, so renaming one breaks the files that use it.
  static const std::shared_ptr<const FieldCodec> codec =
      MakeEnumCodec({{"empty", static_cast<int>(ModifierPicture::empty)},
                     {"arrowWest", static_cast<int>(ModifierPicture::arrowWest)},
                     {"arrowNorth", static_cast<int>(ModifierPicture::arrowNorth)},
                     {"arrowEast", static_cast<int>(ModifierPicture::arrowEast)},
                     {"arrowSouth", static_cast<int>(ModifierPicture::arrowSouth)},
                     {"spring", static_cast<int>(ModifierPicture::spring)},
                     {"plus", static_cast<int>(ModifierPicture::plus)},
                     {"minus", static_cast<int>(ModifierPicture::minus)},
                     {"ring", static_cast<int>(ModifierPicture::ring)},
                     {"gem", static_cast<int>(ModifierPicture::gem)}});
  return *codec;
}

}  // namespace engine

namespace game {

using engine::Vec2;

namespace {

// Shapes are laid out in a unit square centred on the origin and scaled by `size`.

// An arrow pointing east: a shaft and a head, one outline (not convex).
std::vector<Vec2> EastArrow() {
  // The farthest point is the tip, 0.42 from the origin, so the arrow stays inside the unit square
  // whichever way it is turned.
  return {{-0.40f, -0.11f}, {0.02f, -0.11f}, {0.02f, -0.30f}, {0.42f, 0.0f},
          {0.02f, 0.30f},   {0.02f, 0.11f},  {-0.40f, 0.11f}};
}

std::vector<Vec2> Plus() {
  // `w` is half the width of a bar and `e` half its length. The 12 corners run round the cross as
  // one outline, so the bars do not overlap in the middle.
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
  // `n` is perpendicular to the segment and half the thickness long. From (0,0) to (1,0) with
  // thickness 0.1, n is (0, 0.05) and the corners lie at y -0.05 and 0.05. The two points must
  // differ to give a direction.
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
  // A SetPicture before the first frame has already built the parts; building again here would
  // replace them for nothing.
  if (!built_) Build();
}

void ModifierIcon::SetPicture(ModifierPicture p) {
  picture = p;
  Build();
}

std::vector<engine::VectorShape> ModifierIcon::PictureShapes(ModifierPicture p, engine::Color color) {
  std::vector<engine::VectorShape> out;
  auto polygon = [&](std::vector<Vec2> outline) {
    engine::VectorShape s;
    s.shape = engine::SpriteShape::Polygon;
    s.points = std::move(outline);
    s.color = color;
    out.push_back(std::move(s));
  };
  auto circle = [&](Vec2 centre, float diameter, bool ring) {
    engine::VectorShape s;
    s.shape = ring ? engine::SpriteShape::Ring : engine::SpriteShape::Circle;
    s.centre = centre;
    s.size = Vec2{diameter, diameter};
    // For the ring of diameter 0.6 this gives a hole of radius 0.2 inside an outer radius of 0.3.
    s.innerRadius = diameter / 3;
    s.color = color;
    out.push_back(std::move(s));
  };
  switch (p) {
    case ModifierPicture::empty:
      break;
    case ModifierPicture::arrowEast:
    case ModifierPicture::arrowNorth:
    case ModifierPicture::arrowWest:
    case ModifierPicture::arrowSouth: {
      // Angles are degrees counter-clockwise from the east arrow, so north is a quarter turn that
      // takes the tip from (0.42, 0) to (0, 0.42).
      float turn = p == ModifierPicture::arrowEast    ? 0.0f
                   : p == ModifierPicture::arrowNorth ? 90.0f
                   : p == ModifierPicture::arrowWest  ? 180.0f
                                                      : 270.0f;
      std::vector<Vec2> outline = EastArrow();
      for (Vec2& v : outline) v = engine::Rotate(v, turn);
      polygon(std::move(outline));
      break;
    }
    case ModifierPicture::spring: {
      // Two plates and a zigzag coil between them, its corners rounded by discs.
      const float thickness = 0.1f;
      polygon(Box({-0.32f, 0.34f}, {0.32f, 0.44f}));
      polygon(Box({-0.32f, -0.44f}, {0.32f, -0.34f}));
      const int segments = 6;
      std::vector<Vec2> coil;
      for (int i = 0; i <= segments; ++i) {
        // Six segments need seven points. The ends sit at x 0 on the plates' inner edges, y -0.34
        // and 0.34; between them odd points go right and even ones left: (0.25, -0.227), (-0.25,
        // -0.113), (0.25, 0) and so on.
        float x = (i == 0 || i == segments) ? 0.0f : (i % 2 ? 0.25f : -0.25f);
        coil.push_back({x, -0.34f + 0.68f * static_cast<float>(i) / segments});
      }
      for (int i = 0; i < segments; ++i) polygon(Segment(coil[i], coil[i + 1], thickness));
      // Just the five inner corners get a disc, as wide as the strips; the two end points meet the
      // plates.
      for (int i = 1; i < segments; ++i) circle(coil[i], thickness, false);
      break;
    }
    case ModifierPicture::plus:
      polygon(Plus());
      break;
    case ModifierPicture::minus:
      polygon(Box({-0.38f, -0.11f}, {0.38f, 0.11f}));
      break;
    case ModifierPicture::ring:
      circle({0, 0}, 0.6f, true);
      break;
    case ModifierPicture::gem:  // the entrances' requirement gem, filling the square's height
      polygon({{0, 0.5f}, {0.36f, 0}, {0, -0.5f}, {-0.36f, 0}});
      break;
  }
  return out;
}

// The fields are read here and copied into the parts, so a change to `color`, `size` or
// `sortingOrder` alone shows at the next build.
void ModifierIcon::Build() {
  built_ = true;
  // The old parts leave the draw list now and are freed at the end of the frame.
  for (auto& part : parts_)
    if (engine::GameObject* o = part.Get()) {
      o->SetActive(false);
      engine().Destroy(o);
    }
  parts_.clear();

  const engine::Vec3 at = transform().position();
  // The phase is a fraction from 0 up to but not including 1, taken from the position at build
  // time, so icons in different places need not bob together. At (2, 3) the sum is 0.346 + 0.933 =
  // 1.279, which gives 0.279.
  const float phase = static_cast<float>(std::fmod(std::abs(0.173 * at.x + 0.311 * at.y), 1.0));
  for (const engine::VectorShape& s : PictureShapes(picture, color)) {
    engine::GameObject* part = engine().CreateObject("Icon Part");
    part->transform().SetParent(&transform(), false);
    // Circles and rings are placed by moving their object to the centre. Polygon points already
    // carry their offset from the icon's origin, so their object stays there.
    if (s.shape != engine::SpriteShape::Polygon)
      part->transform().SetLocalPosition(engine::Vec3{s.centre * size, 0});
    auto* sprite = part->AddComponent<engine::SpriteRenderer>();
    sprite->shape = s.shape;
    if (s.shape == engine::SpriteShape::Polygon) {
      for (Vec2 v : s.points) sprite->points.push_back(v * size);
    } else {
      sprite->size = s.size * size;
      sprite->innerRadius = s.innerRadius * size;
    }
    sprite->color = s.color;
    sprite->sortingOrder = sortingOrder;
    // The picture floats: every part bobs in step (one phase from the icon's place).
    sprite->motion = engine::IdleMotion::Bob;
    sprite->motionSpeed = 0.5f;
    sprite->motionAmount = 0.05f;
    sprite->motionPhase = phase;
    parts_.emplace_back(part);
  }
}

}  // namespace game
