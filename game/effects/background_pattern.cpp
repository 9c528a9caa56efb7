/*
 * Builds a background's shapes as child objects and themes the scene to match. Start collects the
 * targets, settles the theme once and, for style `tile`, sets the camera's clear colour and the
 * render system's surface theme. BuildTile or BuildFar then fills in Shape descriptions for each
 * target, and AddShape turns each into an object recorded in `parts_`; AddWrapped sits between
 * them for shapes that may cross a tile's edge. Each build call seeds its own generator, which is
 * why all targets get the same layout. OnDestroy undoes the surface theme only while it is still
 * the one set here.
 */
#include "game/effects/background_pattern.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

using engine::Color;
using engine::SpriteShape;
using engine::Vec2;

// What the builders hand to AddShape. They fill in just the fields their `kind` needs, such as
// `points` for a Polygon, and leave the rest at these defaults.
struct BackgroundPattern::Shape {
  SpriteShape kind = SpriteShape::Circle;
  Vec2 size{1, 1};
  float cornerRadius = 0;
  float innerRadius = 0;
  std::vector<Vec2> points;
  Color color;
  float rotation = 0;
  int order = 0;  // added to sortingOrder
};

namespace {

// `base` goes to the camera, `a` and `b` colour the tile shapes, and `far` colours the far shapes
// with its own low alpha.
struct Palette {
  Color base, a, b, far;
};

// Splits 0xRRGGBB into channels from 0 to 1: 0x1a2d4a gives 26/255, 45/255 and 74/255, about 0.10,
// 0.18 and 0.29.
constexpr Color Hex(unsigned rgb, float alpha = 1) {
  return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Palette PaletteOf(BackgroundTheme theme) {
  switch (theme) {
    case BackgroundTheme::blue:
      return {Hex(0x0f1a2c), Hex(0x1a2d4a), Hex(0x24406b), Hex(0x4a78b8, 0.10f)};
    case BackgroundTheme::purple:
      return {Hex(0x1a1226), Hex(0xd9ccff, 0.55f), Hex(0xb9a2ff, 0.8f), Hex(0x7a4fc2, 0.12f)};
    case BackgroundTheme::white:
      return {Hex(0x6f7889), Hex(0x7b8597), Hex(0x87909f), Hex(0xe8ecf2, 0.08f)};
    case BackgroundTheme::red:
      return {Hex(0x2a1111), Hex(0x361614), Hex(0x3f1a17), Hex(0xc0483c, 0.06f)};
    case BackgroundTheme::green:
    case BackgroundTheme::fromScene:
      break;
  }
  // Reached by green and by fromScene, so an unresolved theme still gets a usable palette.
  return {Hex(0x17211b), Hex(0x22352a), Hex(0x1d2c23), Hex(0x3c6e47, 0.10f)};
}

// A four-pointed star: outer points on the axes, inner corners between them.
std::vector<Vec2> Star(float outer) {
  std::vector<Vec2> out;
  const float inner = outer * 0.32f;
  // Eight points 45 degrees apart: even ones at `outer` on the axes, odd ones at 0.32 of it. No
  // point is farther than `outer` from the centre, so callers can use that as the wrap radius at
  // whatever rotation.
  for (int i = 0; i < 8; ++i) {
    const float r = i % 2 ? inner : outer;
    const float a = engine::kPi / 4 * i;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// `r` is half a diagonal, so the diamond is 2r wide and 2r high.
std::vector<Vec2> Diamond(float r) {
  return {{0, -r}, {r, 0}, {0, r}, {-r, 0}};
}

// An upward chevron `width` wide and `height` high with arms `thickness` thick.
std::vector<Vec2> Chevron(float width, float height, float thickness) {
  const float hw = width / 2, hh = height / 2;
  // One closed outline: along the lower edge from left to right, then back along the upper edge.
  // Thickness is measured vertically: height 2 and thickness 0.5 put the tip at y 1 and the notch
  // below it at 0.5.
  return {{-hw, -hh}, {0, hh - thickness}, {hw, -hh}, {hw, -hh + thickness}, {0, hh}, {-hw, -hh + thickness}};
}

// A count of shapes worked out from a tile's size, made whole in double and capped
// before the conversion (a tile set in code may be larger than a file's may be).
int Count(double n) {
  constexpr double kMaxShapes = 100000;
  // Written as a negation so that NaN gives 0 too; clamp would let NaN through to the cast, where
  // the conversion is undefined.
  if (!(n >= 0)) return 0;
  return static_cast<int>(std::clamp(std::floor(n), 0.0, kMaxShapes));
}

// How many cells of about `cell` fit in `length`, at least one.
int Cells(float length, float cell) {
  // The minimum of one matters because callers divide the tile's side by this. A side of 21 with
  // cells of 2.5 gives 8.4, so 8 cells, which the caller then stretches to 2.625 each to fill the
  // side exactly.
  return std::max(1, Count(std::round(length / cell)));
}

}  // namespace

void BackgroundPattern::DeclareFields(engine::FieldList<BackgroundPattern>& f) {
  f.Enum("theme", &BackgroundPattern::theme,
         {{"fromScene", BackgroundTheme::fromScene},
          {"green", BackgroundTheme::green},
          {"blue", BackgroundTheme::blue},
          {"purple", BackgroundTheme::purple},
          {"white", BackgroundTheme::white},
          {"red", BackgroundTheme::red}})
      .Enum("style", &BackgroundPattern::style,
            {{"tile", BackgroundStyle::tile}, {"farShapes", BackgroundStyle::farShapes}})
      .Field("tileSize", &BackgroundPattern::tileSize)
      .Limits(kMinTileSize, kMaxTileSize)
      .Field("seed", &BackgroundPattern::seed)
      .Field("sortingOrder", &BackgroundPattern::sortingOrder);
}

// For the default 36 x 21 tile: 756 / 4.5 = 168 shapes, doubled plus 8 makes 344, at 8 KiB each
// about 2.7 MiB per target, or 10.75 MiB for four tiles. The spacing of 4.5 comes from the white
// theme, which puts two diamonds in each cell of about 9 square units; a denser theme in BuildTile
// needs a new figure here.
engine::ComponentType::MemoryEstimate BackgroundPattern::EstimateMemory(const engine::ScenePlan& plan,
                                                                        int node,
                                                                        const engine::ComponentPlan& c) {
  // The fallback has to match the default of `tileSize` in the header, or files that leave the
  // field out are estimated for the wrong size.
  const Vec2 size = c.Vec2Value("tileSize", Vec2{36, 21});
  // Counts one target for a node without children, as Start does.
  const double targets = std::max<size_t>(1, plan.nodes[node].children.size());
  // The densest theme places about one shape per 4.5 square units, and a shape near an
  // edge is repeated on the other side (up to four copies at a corner).
  const double shapes = 2 * (static_cast<double>(size.x) * size.y / 4.5) + 8;
  return {targets * shapes * static_cast<double>(kPartBytes), "tileSize"};
}

BackgroundTheme BackgroundPattern::ThemeForScene(std::string_view name) {
  static constexpr std::pair<const char*, BackgroundTheme> hubs[] = {
      {"GreenOverWorld", BackgroundTheme::green},
      {"BlueOverWorld", BackgroundTheme::blue},
      {"PurpleOverWorld", BackgroundTheme::purple},
      {"WhiteOverWorld", BackgroundTheme::white},
      {"RedOverWorld", BackgroundTheme::red}};
  // Hub names are matched anywhere in the scene's name and before the letter test.
  for (const auto& [hub, theme] : hubs)
    if (name.find(hub) != std::string_view::npos) return theme;
  // Levels are named by world letter and number: "B-3", "R-12-2".
  if (name.size() >= 2 && (name[1] == '-' || std::isdigit(static_cast<unsigned char>(name[1])))) {
    switch (name[0]) {
      case 'B':
        return BackgroundTheme::blue;
      case 'P':
        return BackgroundTheme::purple;
      case 'W':
        return BackgroundTheme::white;
      case 'R':
        return BackgroundTheme::red;
      default:
        break;
    }
  }
  return BackgroundTheme::green;
}

// Does not return fromScene, because ThemeForScene yields one of the five real themes. The scene's
// name is read again at each call, but Start uses the result once, so a later change of `theme`
// does not redraw the parts.
BackgroundTheme BackgroundPattern::ResolvedTheme() const {
  if (theme != BackgroundTheme::fromScene) return theme;
  return ThemeForScene(engine().scenes().activeScene().name);
}

Color BackgroundPattern::BaseColor(BackgroundTheme theme) {
  return PaletteOf(theme).base;
}

// Values common to the themes are set first and the cases then override them: red replaces both
// hazard colours, and white alone sets `patternAlpha`, the others keeping SurfaceTheme's default.
engine::SurfaceTheme BackgroundPattern::SurfaceThemeFor(BackgroundTheme theme) {
  engine::SurfaceTheme t;
  t.mapColors = true;
  t.hazardTag = "Border";
  t.hazard = Hex(0xd8342c);
  t.hazardGlow = Hex(0xff3a1e, 0.5f);
  switch (theme) {
    case BackgroundTheme::blue:  // deep water: wave lines
      t.dark = Hex(0x1d3563), t.mid = Hex(0x3a6cb4), t.light = Hex(0x9ccaf2);
      t.pattern = engine::SurfacePattern::Waves;
      break;
    case BackgroundTheme::purple:  // night crystal: dots
      t.dark = Hex(0x34205a), t.mid = Hex(0x6c44ae), t.light = Hex(0xc7a8f4);
      t.pattern = engine::SurfacePattern::Dots;
      break;
    case BackgroundTheme::white:  // snow and ice: tiles
      t.dark = Hex(0x6a7589), t.mid = Hex(0xb9c3d2), t.light = Hex(0xf4f7fb);
      t.pattern = engine::SurfacePattern::Grid;
      t.patternAlpha = 0.12f;
      break;
    case BackgroundTheme::red:  // basalt and embers: scales
      t.dark = Hex(0x42201b), t.mid = Hex(0x9c4a2e), t.light = Hex(0xf0a062);
      t.pattern = engine::SurfacePattern::Scales;
      t.hazard = Hex(0xff5a1f);
      t.hazardGlow = Hex(0xffb020, 0.5f);
      break;
    case BackgroundTheme::green:  // garden stone: bricks
    case BackgroundTheme::fromScene:
      t.dark = Hex(0x27472e), t.mid = Hex(0x4c8a4a), t.light = Hex(0xb2d88c);
      t.pattern = engine::SurfacePattern::Bricks;
      break;
  }
  return t;
}

void BackgroundPattern::Start() {
  std::vector<engine::GameObject*> targets;
  // The list is complete before a part is made. On a childless object the parts become its own
  // children, and reading the children later would take them for targets.
  for (engine::Transform* child : transform().children()) targets.push_back(&child->gameObject());
  if (targets.empty()) targets.push_back(&gameObject());
  const BackgroundTheme t = ResolvedTheme();
  // The tiles' base colour is the camera's clear colour: one clear of the frame instead
  // of a second full-screen fill under the pattern.
  if (style == BackgroundStyle::tile) {
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = BaseColor(t);
    // Camera and render system are each optional here; without them the shapes are still built.
    if (engine::RenderSystem* rs = engine().render()) {
      rs->SetSurfaceTheme(SurfaceThemeFor(t));
      // Must be read right after the set: OnDestroy compares this number to tell whether the theme
      // in place is still this one.
      themeSet_ = rs->surfaceThemeVersion();
    }
  }
  for (engine::GameObject* target : targets) {
    if (style == BackgroundStyle::farShapes)
      BuildFar(*target, t);
    else
      BuildTile(*target, t);
  }
}

void BackgroundPattern::OnDestroy() {
  // Back to the default look, unless another background has set its own since.
  engine::RenderSystem* rs = engine().render();
  // If the next scene's background has already set its theme, the version has moved on and the
  // reset is skipped, so the new look survives. The camera's clear colour is not put back.
  if (rs && themeSet_ != 0 && rs->surfaceThemeVersion() == themeSet_) rs->SetSurfaceTheme({});
}

// `at` is in the target's local space, so the parts move and scale with their tile.
void BackgroundPattern::AddShape(engine::GameObject& target, Vec2 at, const Shape& shape) {
  engine::GameObject* part = engine().CreateObject("Pattern Part");
  part->transform().SetParent(&target.transform(), false);
  part->transform().SetLocalPosition(engine::Vec3{at, 0});
  part->transform().SetLocalRotation(shape.rotation);
  auto* sprite = part->AddComponent<engine::SpriteRenderer>();
  sprite->shape = shape.kind;
  sprite->size = shape.size;
  sprite->cornerRadius = shape.cornerRadius;
  sprite->innerRadius = shape.innerRadius;
  sprite->points = shape.points;
  sprite->color = shape.color;
  sprite->sortingOrder = sortingOrder + shape.order;
  parts_.emplace_back(part);
}

// `radius` must cover the whole shape, or a part that crosses the edge gets no copy and is cut off
// at the seam. On a tile 36 wide, a disc of radius 1 at x 17.5 reaches 18.5, past 18, so a second
// one goes to x -18.5.
void BackgroundPattern::AddWrapped(engine::GameObject& target, Vec2 at, float radius, const Shape& shape) {
  const float hw = tileSize.x / 2, hh = tileSize.y / 2;
  // Offset 0 is the shape itself. Crossing one edge on both axes gives 2 x 2 = 4 shapes; on a tile
  // narrower than the shape both edges of an axis are crossed and that axis gives three.
  std::vector<float> xs{0}, ys{0};
  if (at.x - radius < -hw) xs.push_back(tileSize.x);
  if (at.x + radius > hw) xs.push_back(-tileSize.x);
  if (at.y - radius < -hh) ys.push_back(tileSize.y);
  if (at.y + radius > hh) ys.push_back(-tileSize.y);
  for (float ox : xs)
    for (float oy : ys) AddShape(target, at + Vec2{ox, oy}, shape);
}

void BackgroundPattern::BuildTile(engine::GameObject& target, BackgroundTheme theme) {
  const Palette pal = PaletteOf(theme);
  const float w = tileSize.x, h = tileSize.y, hw = w / 2, hh = h / 2;
  // The layout depends on the order of the draws below, so a draw added or moved inside a loop
  // shifts every later shape for the same seed.
  engine::Random random(static_cast<uint64_t>(seed));

  switch (theme) {
    case BackgroundTheme::blue: {
      // A 36 x 21 tile gets 756 / 12 = 63 bubbles, before the edge copies.
      const int count = Count(w * h / 12);
      for (int i = 0; i < count; ++i) {
        // Braces guarantee that x is drawn before y; with parentheses the order of the two calls
        // would be up to the compiler.
        const Vec2 at{random.Range(-hw, hw), random.Range(-hh, hh)};
        const float r = random.Range(0.2f, 1.0f);
        Shape s;
        const bool ring = random.Value() < 0.35f;
        s.kind = ring ? SpriteShape::Ring : SpriteShape::Circle;
        s.size = {2 * r, 2 * r};
        s.innerRadius = r * 0.75f;
        s.color = ring ? pal.b : pal.a;
        AddWrapped(target, at, r, s);
      }
      break;
    }
    case BackgroundTheme::purple: {
      const int dots = Count(w * h / 9);
      for (int i = 0; i < dots; ++i) {
        const Vec2 at{random.Range(-hw, hw), random.Range(-hh, hh)};
        const float r = random.Range(0.03f, 0.09f);
        Shape s;
        s.kind = SpriteShape::Circle;
        s.size = {2 * r, 2 * r};
        s.color = pal.a;
        AddWrapped(target, at, r, s);
      }
      // The stars continue the generator the dots used, so changing the number of dots also moves
      // the stars. A 36 x 21 tile gets 84 dots and 12 stars.
      const int stars = Count(w * h / 60);
      for (int i = 0; i < stars; ++i) {
        const Vec2 at{random.Range(-hw, hw), random.Range(-hh, hh)};
        const float r = random.Range(0.3f, 0.55f);
        Shape s;
        s.kind = SpriteShape::Polygon;
        s.points = Star(r);
        s.color = pal.b;
        s.rotation = random.Range(-15.0f, 15.0f);
        AddWrapped(target, at, r, s);
      }
      break;
    }
    case BackgroundTheme::white: {
      const int nx = Cells(w, 3), ny = Cells(h, 3);
      // Dividing the side by the whole number of cells makes the grid end exactly on the tile's
      // edges; 36 x 21 gives 12 x 7 cells of 3 x 3.
      const float cx = w / nx, cy = h / ny;
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
          Shape big;
          big.kind = SpriteShape::Polygon;
          big.points = Diamond(0.3f * std::min(cx, cy));
          big.color = pal.b;
          // No wrapping is needed: the diamond reaches 0.3 of the shorter cell side from the
          // cell's centre, less than the half that would touch the border.
          AddShape(target, {-hw + (i + 0.5f) * cx, -hh + (j + 0.5f) * cy}, big);
          // The small diamonds sit on the cell corners, so those on the tile's edges are
          // shared with the neighbour tiles.
          Shape small = big;
          small.points = Diamond(0.12f * std::min(cx, cy));
          small.color = pal.a;
          // The loops cover only the lower left corner of each cell. The diamonds on the right and
          // top edges come from AddWrapped, which repeats those of column 0 and row 0 there.
          AddWrapped(target, {-hw + i * cx, -hh + j * cy}, 0.12f * std::min(cx, cy), small);
        }
      break;
    }
    case BackgroundTheme::red: {
      const int nx = Cells(w, 3), ny = Cells(h, 2.5f);
      const float cx = w / nx, cy = h / ny;
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          Shape s;
          s.kind = SpriteShape::Polygon;
          s.points = Chevron(0.7f * cx, 0.45f * cy, 0.16f * cy);
          s.color = j % 2 ? pal.b : pal.a;
          // Every other row is shifted by half a cell: its last chevron crosses the edge.
          const float shift = j % 2 ? 0.5f : 0.0f;
          // The radius 0.36 cx is just above the chevron's half width of 0.35 cx. With 12 cells of
          // 3, the last chevron of a shifted row is centred at -18 + 12 * 3 = 18, right on the
          // edge, and its copy lands at -18.
          AddWrapped(target, {-hw + (i + 0.5f + shift) * cx, -hh + (j + 0.5f) * cy}, 0.36f * cx, s);
        }
      break;
    }
    case BackgroundTheme::green:
    case BackgroundTheme::fromScene: {
      const int nx = Cells(w, 3), ny = Cells(h, 3);
      const float cx = w / nx, cy = h / ny;
      const float cell = std::min(cx, cy);
      for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
          const bool big = (i + j) % 2 == 0;
          Shape s;
          s.kind = SpriteShape::RoundedBox;
          // Both sizes stay inside their cell, so plain AddShape is enough: in a cell of 3 the
          // large square is 1.65 wide, and the small one of 0.9, turned by 45 degrees, spans under
          // 1.28.
          s.size = Vec2{1, 1} * (big ? 0.55f * cell : 0.3f * cell);
          s.cornerRadius = s.size.x * 0.3f;
          s.color = big ? pal.a : pal.b;
          s.rotation = big ? 0.0f : 45.0f;
          AddShape(target, {-hw + (i + 0.5f) * cx, -hh + (j + 0.5f) * cy}, s);
        }
      break;
    }
  }
}

void BackgroundPattern::BuildFar(engine::GameObject& target, BackgroundTheme theme) {
  const Palette pal = PaletteOf(theme);
  const float hw = tileSize.x / 2, hh = tileSize.y / 2;
  engine::Random random(static_cast<uint64_t>(seed));
  // Few and large: faint shapes over most of the screen cost the most to draw.
  const int count = std::max(1, Count(tileSize.x * tileSize.y / 100));
  for (int i = 0; i < count; ++i) {
    const Vec2 at{random.Range(-hw, hw), random.Range(-hh, hh)};
    const float r = random.Range(1.2f, 3.0f);
    Shape s;
    s.color = pal.far;
    // Position, radius and rotation are drawn before the theme is looked at, so one seed puts the
    // shapes in the same places in every theme.
    s.rotation = random.Range(0.0f, 90.0f);
    switch (theme) {
      case BackgroundTheme::blue:
        s.kind = SpriteShape::Ring;
        s.size = {2 * r, 2 * r};
        s.innerRadius = r * 0.8f;
        break;
      case BackgroundTheme::purple:
        s.kind = SpriteShape::Circle;
        // Wider than high, so the random rotation shows on this shape.
        s.size = {2.6f * r, 2 * r};
        break;
      case BackgroundTheme::white:
        s.kind = SpriteShape::Polygon;
        s.points = Diamond(r);
        break;
      case BackgroundTheme::red:
        s.kind = SpriteShape::Polygon;
        s.points = {{-r, -0.6f * r}, {r, -0.6f * r}, {0, r}};
        break;
      case BackgroundTheme::green:
      case BackgroundTheme::fromScene:
        s.kind = SpriteShape::RoundedBox;
        s.size = {2 * r, 2 * r};
        s.cornerRadius = 0.4f * r;
        break;
    }
    // Placed without edge copies: shapes near the border reach past the area, and these layers do
    // not join edge to edge as tiles do.
    AddShape(target, at, s);
  }
}

}  // namespace game
