/*
 * Describes each button's picture as plain data, a list of coloured shapes and text labels,
 * without touching the scene. ArtFor picks the recipe for a kind; family helpers such as XboxFace,
 * PsFace and KeyCap lay out the body, and small builders below them make discs, rings, boxes and
 * polygon outlines. Shapes are listed from back to front, and several symbols are hollowed out by
 * painting the body colour over them, so the order of the pushes is part of the picture. Nothing
 * is kept between calls apart from the codec that maps the kinds to their authored names.
 */
#include "game/ui/button_glyph_art.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

template <>
const FieldCodec& CodecFor<game::ButtonGlyphKind>() {
  using K = game::ButtonGlyphKind;
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. The strings are the names authored data uses: renaming one breaks the content that
  // holds it, and a new kind needs an entry here as well as a case in ArtFor.
  static const std::shared_ptr<const FieldCodec> codec = MakeEnumCodec({
      {"none", static_cast<int>(K::none)},
      {"xbox360A", static_cast<int>(K::xbox360A)},
      {"xbox360B", static_cast<int>(K::xbox360B)},
      {"xbox360X", static_cast<int>(K::xbox360X)},
      {"xbox360Y", static_cast<int>(K::xbox360Y)},
      {"xbox360Start", static_cast<int>(K::xbox360Start)},
      {"xbox360Back", static_cast<int>(K::xbox360Back)},
      {"xboxOneA", static_cast<int>(K::xboxOneA)},
      {"xboxOneB", static_cast<int>(K::xboxOneB)},
      {"xboxOneX", static_cast<int>(K::xboxOneX)},
      {"xboxOneY", static_cast<int>(K::xboxOneY)},
      {"xboxOneMenu", static_cast<int>(K::xboxOneMenu)},
      {"xboxOneView", static_cast<int>(K::xboxOneView)},
      {"ps3Cross", static_cast<int>(K::ps3Cross)},
      {"ps3Circle", static_cast<int>(K::ps3Circle)},
      {"ps3Square", static_cast<int>(K::ps3Square)},
      {"ps3Triangle", static_cast<int>(K::ps3Triangle)},
      {"ps3Start", static_cast<int>(K::ps3Start)},
      {"ps3Select", static_cast<int>(K::ps3Select)},
      {"ps4Cross", static_cast<int>(K::ps4Cross)},
      {"ps4Circle", static_cast<int>(K::ps4Circle)},
      {"ps4Square", static_cast<int>(K::ps4Square)},
      {"ps4Triangle", static_cast<int>(K::ps4Triangle)},
      {"ps4Options", static_cast<int>(K::ps4Options)},
      {"ps4Share", static_cast<int>(K::ps4Share)},
      {"keyCap", static_cast<int>(K::keyCap)},
      {"touchAction", static_cast<int>(K::touchAction)},
      {"touchPause", static_cast<int>(K::touchPause)},
      {"touchLeft", static_cast<int>(K::touchLeft)},
      {"touchRight", static_cast<int>(K::touchRight)},
      {"touchRestart", static_cast<int>(K::touchRestart)},
      {"touchBack", static_cast<int>(K::touchBack)},
  });
  return *codec;
}

}  // namespace engine

namespace game {

using engine::Color;
using engine::SpriteShape;
using engine::Vec2;

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0x5bb33b gives 91/255, 179/255 and 59/255, about
// 0.36, 0.70 and 0.23.
constexpr Color Hex(unsigned rgb, float alpha = 1) {
  return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// The face buttons' colours of each family.
constexpr Color kXboxGreen = Hex(0x5bb33b), kXboxRed = Hex(0xe2302f), kXboxBlue = Hex(0x2f72d8),
                kXboxYellow = Hex(0xf5b914);
constexpr Color kPsBlue = Hex(0x7fa6e8), kPsRed = Hex(0xe46b6b), kPsPink = Hex(0xe089cf),
                kPsGreen = Hex(0x3fc7a4);
constexpr Color kWhite = Hex(0xffffff);

GlyphShape Disc(float diameter, Color c, Vec2 at = {}) {
  GlyphShape s;
  s.shape = SpriteShape::Circle;
  s.centre = at;
  s.size = {diameter, diameter};
  s.color = c;
  return s;
}

// The thickness grows inwards, so a ring of the same diameter as a disc ends exactly at its edge:
// 0.92 across and 0.06 thick leaves an inner radius of 0.40. The thickness must stay below half
// the diameter, or the inner radius turns negative.
GlyphShape Ring(float diameter, float thickness, Color c, Vec2 at = {}) {
  GlyphShape s = Disc(diameter, c, at);
  s.shape = SpriteShape::Ring;
  s.innerRadius = diameter / 2 - thickness;
  return s;
}

// A corner of 0 selects the plain box; any positive one selects the rounded box.
GlyphShape Rect(Vec2 size, Color c, Vec2 at = {}, float corner = 0) {
  GlyphShape s;
  s.shape = corner > 0 ? SpriteShape::RoundedBox : SpriteShape::Box;
  s.centre = at;
  s.size = size;
  s.cornerRadius = corner;
  s.color = c;
  return s;
}

// The points are relative to `at`, not to the glyph's centre, because the part itself is placed
// there.
GlyphShape Poly(std::vector<Vec2> points, Color c, Vec2 at = {}) {
  GlyphShape s;
  s.shape = SpriteShape::Polygon;
  s.centre = at;
  s.points = std::move(points);
  s.color = c;
  return s;
}

// A triangle pointing along +x, `size` long, centred on the origin.
std::vector<Vec2> Arrowhead(float size, float turnDeg = 0) {
  // The base is 1.1 times as wide as the arrow is long. A size of 0.3 puts the tip at x 0.15 and
  // the base corners at (-0.15, ±0.165) before the turn.
  std::vector<Vec2> p{{size / 2, 0}, {-size / 2, size * 0.55f}, {-size / 2, -size * 0.55f}};
  for (Vec2& v : p) v = engine::Rotate(v, turnDeg);
  return p;
}

// An arrow with a shaft pointing along +x, `size` long.
std::vector<Vec2> Arrow(float size, float turnDeg = 0) {
  // Half the length, half the shaft's width and the head's length. For a size of 0.5 these are
  // 0.25, 0.07 and 0.21, so the head starts at x 0.04. The outline turns inwards where the shaft
  // meets the head, so it must be filled as a concave polygon.
  const float s = size / 2, w = size * 0.14f, head = size * 0.42f;
  std::vector<Vec2> p{{-s, -w}, {s - head, -w},           {s - head, -size * 0.36f},
                      {s, 0},   {s - head, size * 0.36f}, {s - head, w},
                      {-s, w}};
  for (Vec2& v : p) v = engine::Rotate(v, turnDeg);
  return p;
}

// A strip `thickness` wide from a to b.
std::vector<Vec2> Strip(Vec2 a, Vec2 b, float thickness) {
  // The direction comes from b - a, so the two ends must differ. `n` is that direction turned a
  // quarter left and cut to half the thickness, which puts the corners evenly on both sides of the
  // line.
  Vec2 d = (b - a).Normalized();
  Vec2 n = Vec2{-d.y, d.x} * (thickness / 2);
  return {a - n, b - n, b + n, a + n};
}

// A thick arc of the circle of `radius` around the origin, from `fromDeg` to `toDeg`
// counter-clockwise.
std::vector<Vec2> Arc(float radius, float thickness, float fromDeg, float toDeg) {
  std::vector<Vec2> outer, inner;
  const int steps = 24;
  // Both ends are included, so 24 steps give 25 points on each edge and 50 in the outline. An arc
  // of 280 degrees moves on by about 11.7 degrees a step.
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / steps) * engine::kDeg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    outer.push_back(d * (radius + thickness / 2));
    inner.push_back(d * (radius - thickness / 2));
  }
  // The inner edge is added backwards so that the outline returns along it; in forward order the
  // polygon would cross itself.
  outer.insert(outer.end(), inner.rbegin(), inner.rend());
  return outer;
}

GlyphArt XboxFace(char letter, Color colour, bool one) {
  GlyphArt art;
  if (one) {
    // Xbox One: a dark button with the letter and a thin rim in the button's colour.
    art.shapes.push_back(Disc(0.92f, Hex(0x1e2125)));
    art.shapes.push_back(Ring(0.92f, 0.06f, colour));
    art.labels.push_back({std::string(1, letter), {0, 0}, 0.58f, colour});
  } else {
    // Xbox 360: a glossy button in its colour with a white letter.
    art.shapes.push_back(Disc(0.92f, colour));
    art.shapes.push_back(Ring(0.92f, 0.07f, Color{0, 0, 0, 0.25f}));
    // The highlight is off centre but stays on the button: its centre lies 0.18 from the middle
    // and its radius is 0.25, so it reaches 0.43 of the button's 0.46.
    art.shapes.push_back(Disc(0.5f, Color{1, 1, 1, 0.18f}, {-0.12f, 0.14f}));
    art.labels.push_back({std::string(1, letter), {0, 0}, 0.58f, kWhite});
  }
  return art;
}

enum class PsSymbol { cross, circle, square, triangle };

// The square and the triangle are outlines made of two filled shapes, the smaller in the body's
// colour. That colour has to be opaque and the same as the disc's, or the middle would show as a
// patch.
GlyphArt PsFace(PsSymbol symbol, bool ps4) {
  GlyphArt art;
  // PS3: glossy black with a light rim; PS4: matte dark grey, no rim.
  const Color body = ps4 ? Hex(0x2a2d33) : Hex(0x111215);
  art.shapes.push_back(Disc(0.92f, body));
  if (!ps4) art.shapes.push_back(Ring(0.92f, 0.05f, Hex(0x8a9099)));
  switch (symbol) {
    case PsSymbol::cross:
      art.shapes.push_back(Poly(Strip({-0.22f, -0.22f}, {0.22f, 0.22f}, 0.09f), kPsBlue));
      art.shapes.push_back(Poly(Strip({-0.22f, 0.22f}, {0.22f, -0.22f}, 0.09f), kPsBlue));
      break;
    case PsSymbol::circle:
      art.shapes.push_back(Ring(0.48f, 0.08f, kPsRed));
      break;
    case PsSymbol::square:
      art.shapes.push_back(Rect({0.44f, 0.44f}, kPsPink));
      // Leaves a border of (0.44 - 0.28) / 2 = 0.08, the same as the circle's ring.
      art.shapes.push_back(Rect({0.28f, 0.28f}, body));
      break;
    case PsSymbol::triangle: {
      // An equilateral triangle given by the distance from its centre to a corner; 0.866 is the
      // cosine of 30 degrees. Both triangles must share one offset to keep the border even.
      auto tri = [](float r) {
        return std::vector<Vec2>{{0, r}, {-r * 0.866f, -r * 0.5f}, {r * 0.866f, -r * 0.5f}};
      };
      art.shapes.push_back(Poly(tri(0.29f), kPsGreen, {0, -0.03f}));
      art.shapes.push_back(Poly(tri(0.15f), body, {0, -0.03f}));
      break;
    }
  }
  return art;
}

// A small pill-shaped menu button with a word on it (PS3 and PS4 centre buttons).
GlyphArt Pill(const char* word, Color body, float width) {
  GlyphArt art;
  art.width = width;
  art.shapes.push_back(Rect({width * 0.96f, 0.56f}, body, {}, 0.27f));
  art.labels.push_back({word, {0, 0}, 0.26f, Hex(0xe8e9ec)});
  return art;
}

GlyphArt KeyCap(std::string_view name) {
  GlyphArt art;
  const bool arrow = name == "LeftArrow" || name == "RightArrow" || name == "UpArrow" || name == "DownArrow";
  const float textWidth = arrow ? 0.0f : 0.27f * static_cast<float>(name.size());
  // Short names keep a square cap and longer ones widen it: "R" comes to 0.67 and is raised to 1,
  // while "Space" gives 0.4 + 5 × 0.27 = 1.75.
  art.width = std::max(1.0f, 0.4f + textWidth);
  const float w = art.width * 0.94f;
  // A key seen from the front: its side a darker band under the top.
  art.shapes.push_back(Rect({w, 0.9f}, Hex(0x7d838d), {0, -0.04f}, 0.14f));
  // The side runs from -0.49 to 0.41 and this top from -0.34 to 0.40, so the dark band shows 0.15
  // high below and hardly at all above. The ink shares the top's 0.03 offset to sit in its middle.
  art.shapes.push_back(Rect({w - 0.08f, 0.74f}, Hex(0xeceef2), {0, 0.03f}, 0.11f));
  const Color ink = Hex(0x25282d);
  if (arrow) {
    const float turn = name == "RightArrow"  ? 0.0f
                       : name == "UpArrow"   ? 90.0f
                       : name == "LeftArrow" ? 180.0f
                                             : 270.0f;
    art.shapes.push_back(Poly(Arrow(0.46f, turn), ink, {0, 0.03f}));
  } else {
    art.labels.push_back({std::string(name), {0, 0.03f}, name.size() > 1 ? 0.36f : 0.46f, ink});
  }
  return art;
}

// The see-through base of the touch buttons; callers add their symbol afterwards so that it lies
// over the disc.
GlyphArt Touch() {
  GlyphArt art;
  art.shapes.push_back(Disc(0.94f, Color{1, 1, 1, 0.28f}));
  art.shapes.push_back(Ring(0.94f, 0.05f, Color{1, 1, 1, 0.85f}));
  return art;
}

}  // namespace

// `keyName` matters for a key cap alone. ButtonGlyph::width calls this too, not just Build, so it
// must stay free of side effects.
GlyphArt ArtFor(ButtonGlyphKind kind, std::string_view keyName) {
  using K = ButtonGlyphKind;
  // There is no default case, so a compiler that checks enum switches can point out a kind left
  // without a picture.
  switch (kind) {
    case K::none:
      // Empty art: Build removes the old parts and adds none.
      return {};
    case K::xbox360A:
      return XboxFace('A', kXboxGreen, false);
    case K::xbox360B:
      return XboxFace('B', kXboxRed, false);
    case K::xbox360X:
      return XboxFace('X', kXboxBlue, false);
    case K::xbox360Y:
      return XboxFace('Y', kXboxYellow, false);
    case K::xboxOneA:
      return XboxFace('A', kXboxGreen, true);
    case K::xboxOneB:
      return XboxFace('B', kXboxRed, true);
    case K::xboxOneX:
      return XboxFace('X', kXboxBlue, true);
    case K::xboxOneY:
      return XboxFace('Y', kXboxYellow, true);
    case K::xbox360Start:
    case K::xbox360Back: {
      // Silver buttons with an arrow: Start points right, Back left.
      GlyphArt art;
      art.shapes.push_back(Disc(0.72f, Hex(0xc7cbd1)));
      art.shapes.push_back(Ring(0.72f, 0.05f, Hex(0x8e949c)));
      art.shapes.push_back(Poly(Arrowhead(0.3f, kind == K::xbox360Start ? 0.0f : 180.0f), Hex(0x2b2e33)));
      return art;
    }
    case K::xboxOneMenu: {
      // Three lines on a dark button.
      GlyphArt art;
      art.shapes.push_back(Disc(0.72f, Hex(0x1e2125)));
      for (float y : {-0.12f, 0.0f, 0.12f}) art.shapes.push_back(Rect({0.32f, 0.055f}, kWhite, {0, y}));
      return art;
    }
    case K::xboxOneView: {
      // Two overlapping windows on a dark button.
      GlyphArt art;
      const Color body = Hex(0x1e2125);
      art.shapes.push_back(Disc(0.72f, body));
      art.shapes.push_back(Rect({0.26f, 0.2f}, kWhite, {0.05f, 0.05f}));
      // Each window is a white box with a body-coloured one inside, leaving a frame 0.04 thick.
      // The lower left window comes second, so it covers the other's corner.
      art.shapes.push_back(Rect({0.18f, 0.12f}, body, {0.05f, 0.05f}));
      art.shapes.push_back(Rect({0.26f, 0.2f}, kWhite, {-0.05f, -0.05f}));
      art.shapes.push_back(Rect({0.18f, 0.12f}, body, {-0.05f, -0.05f}));
      return art;
    }
    case K::ps3Cross:
      return PsFace(PsSymbol::cross, false);
    case K::ps3Circle:
      return PsFace(PsSymbol::circle, false);
    case K::ps3Square:
      return PsFace(PsSymbol::square, false);
    case K::ps3Triangle:
      return PsFace(PsSymbol::triangle, false);
    case K::ps4Cross:
      return PsFace(PsSymbol::cross, true);
    case K::ps4Circle:
      return PsFace(PsSymbol::circle, true);
    case K::ps4Square:
      return PsFace(PsSymbol::square, true);
    case K::ps4Triangle:
      return PsFace(PsSymbol::triangle, true);
    case K::ps3Start: {
      // The PS3's Start: a pill with a right-pointing triangle.
      GlyphArt art = Pill("START", Hex(0x3a3d44), 1.5f);
      // Relies on Pill having added its word as the first label. The word moves right to make room
      // for the triangle, which spans -0.58 to -0.42 inside a body that starts at -0.72.
      art.labels[0].centre = {0.12f, 0};
      art.shapes.push_back(Poly(Arrowhead(0.16f), Hex(0xe8e9ec), {-0.5f, 0}));
      return art;
    }
    case K::ps3Select:
      return Pill("SELECT", Hex(0x3a3d44), 1.5f);
    case K::ps4Options:
      return Pill("OPTIONS", Hex(0x2a2d33), 1.7f);
    case K::ps4Share:
      return Pill("SHARE", Hex(0x2a2d33), 1.5f);
    case K::keyCap:
      // An unnamed key shows a question mark instead of a blank cap.
      return KeyCap(keyName.empty() ? std::string_view("?") : keyName);
    case K::touchAction: {
      GlyphArt art = Touch();
      art.shapes.push_back(Poly(Arrow(0.5f, 90), kWhite));
      return art;
    }
    case K::touchPause: {
      GlyphArt art = Touch();
      // Two bars 0.1 wide at ±0.09 leave a gap of 0.08 between them.
      art.shapes.push_back(Rect({0.1f, 0.38f}, kWhite, {-0.09f, 0}));
      art.shapes.push_back(Rect({0.1f, 0.38f}, kWhite, {0.09f, 0}));
      return art;
    }
    case K::touchLeft:
    case K::touchRight: {
      GlyphArt art = Touch();
      art.shapes.push_back(Poly(Arrowhead(0.36f, kind == K::touchRight ? 0.0f : 180.0f), kWhite));
      return art;
    }
    case K::touchRestart: {
      // A circular arrow: a ring with a gap and a head.
      GlyphArt art = Touch();
      // The arc runs from 80 degrees round to 360, which leaves the gap in the upper right
      // quarter.
      art.shapes.push_back(Poly(Arc(0.21f, 0.08f, 80, 360), kWhite));
      art.shapes.push_back(Poly(Arrowhead(0.2f, 170), kWhite, {0.04f, 0.21f}));
      return art;
    }
    case K::touchBack: {
      GlyphArt art = Touch();
      // The shaft tells this apart from touchLeft, which is a bare arrowhead.
      art.shapes.push_back(Poly(Arrow(0.48f, 180), kWhite));
      return art;
    }
  }
  // Reached only by a value outside the listed kinds, which then draws nothing.
  return {};
}

}  // namespace game
