/*
 * Builds and paints the layered looks of a sprite from meshes kept in the shape's local space.
 * Draw compares the cached style, theme version, hazard state and, for surfaces, body colour with
 * the current ones and calls Rebuild when one differs. Rebuild traces the outline first, because
 * halos and rims are stroked from it, then fills the meshes the style needs. Draw paints them back
 * to front, so the order of its fills is part of the look. A new size or new points are not
 * noticed here: the owner must call Invalidate after such a change.
 */
#include "engine/render/sprite_look.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_limits.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// The light comes from the top left of the screen (screen y runs down).
const Vec2 kLightOnScreen = Vec2{-0.55f, -0.83f}.Normalized();

// Moves only the points from `from` on, so the piece just appended shifts while the layers before
// it stay in place.
void Shift(Mesh2D& m, size_t from, Vec2 by) {
  for (size_t i = from; i < m.points.size(); ++i) m.points[i] += by;
}

// A side of zero adds no points, and the colouring call that follows then has nothing to colour.
void AddRoundedBox(Mesh2D& m, float w, float h, float r, int segments) {
  if (w <= 0 || h <= 0) return;
  if (r > 0)
    ShapeTessellator::RoundedBox(m, w, h, r, segments);
  else
    ShapeTessellator::Box(m, w, h);
}

// One repeat of a hazard's warning stripes (two stripes), world units.
constexpr float kHazardStripeTile = 0.8f;

// How strongly the hazard glow shines at clock time t: a slow, uneasy pulse.
float HazardPulse(double t) {
  // The sine swings the result between 0.3 and 1.0, so the glow never goes out completely.
  return 0.65f + 0.35f * static_cast<float>(std::sin(2 * kPi * 1.3 * t));
}

}  // namespace

// The first resize pads earlier uncoloured points with white, the second colours the new ones. The
// list must end up as long as `points`, or the whole mesh counts as white.
void SpriteLook::AddColoured(size_t from, Color color) {
  body_mesh_.colors.resize(from, Color::White());
  body_mesh_.colors.resize(body_mesh_.points.size(), color);
}

// Blends by height within the new piece alone: with y from -0.5 to 0.5, a point at y = 0 gets the
// even mix. A piece without height takes the top colour.
void SpriteLook::AddGradient(size_t from, Color bottom, Color top) {
  float lo = 1e30f, hi = -1e30f;
  for (size_t i = from; i < body_mesh_.points.size(); ++i) {
    lo = std::min(lo, body_mesh_.points[i].y);
    hi = std::max(hi, body_mesh_.points[i].y);
  }
  body_mesh_.colors.resize(from, Color::White());
  for (size_t i = from; i < body_mesh_.points.size(); ++i) {
    float t = hi > lo ? (body_mesh_.points[i].y - lo) / (hi - lo) : 1;
    body_mesh_.colors.push_back(Color::Lerp(bottom, top, t));
  }
}

// For a ring this is the outer edge only; Rebuild traces the hole itself. Polygon points are
// copied as authored, so they keep their own winding.
void SpriteLook::Outline(const SpriteRenderer& s, int segments) {
  outline_.clear();
  switch (s.shape) {
    case SpriteShape::Box:
      ShapeTessellator::BoxOutline(outline_, s.size.x, s.size.y);
      break;
    case SpriteShape::RoundedBox:
      ShapeTessellator::RoundedBoxOutline(outline_, s.size.x, s.size.y, s.cornerRadius, segments);
      break;
    case SpriteShape::Circle:
    case SpriteShape::Ring:
      ShapeTessellator::EllipseOutline(outline_, s.size.x * 0.5f, s.size.y * 0.5f, segments);
      break;
    case SpriteShape::Polygon:
      outline_.assign(s.points.begin(), s.points.end());
      break;
  }
}

void SpriteLook::BuildPattern(float hw, float hh, float tile, Vec2 anchor) {
  pattern_.Clear();
  // The negated comparisons also turn away NaN, which `tile <= 0` would let through. The mesh is
  // already cleared, so bad input leaves no pattern.
  if (!(tile > 0) || !(hw > 0) || !(hh > 0) || !std::isfinite(hw) || !std::isfinite(hh)) return;
  // Quads of one repeat each, cut at the face's edges; the cells sit on a grid anchored
  // in the world, so neighbouring surfaces share one pattern. The grid is counted in
  // whole cells (a float counter stops growing past 2^24), and a face that would take
  // more than kMaxPatternCells draws its pattern with a larger repeat instead.
  const float x0 = -hw, x1 = hw, y0 = -hh, y1 = hh;
  // Counts the grid columns times the rows that the face touches. A face from -1 to 1 on both
  // axes, anchored at 0 with a repeat of 0.8, touches cells -2 to 1 each way: 4 * 4 = 16.
  auto cellsFor = [&](double t) {
    return (std::floor((x1 + anchor.x) / t) - std::floor((x0 + anchor.x) / t) + 1) *
           (std::floor((y1 + anchor.y) / t) - std::floor((y0 + anchor.y) / t) + 1);
  };
  double cells = cellsFor(tile);
  if (!(cells <= draw_limits::kMaxPatternCells)) {
    // The count falls with the square of the repeat, hence the root: four times too many cells
    // make the repeat 2 * 1.05 = 2.1 times as large. Cells cut at the edges can still push the
    // count over the limit, so the loop goes on growing it.
    tile = static_cast<float>(tile * std::sqrt(cells / draw_limits::kMaxPatternCells) * 1.05);
    while (!(cellsFor(tile) <= draw_limits::kMaxPatternCells) && std::isfinite(tile)) tile *= 1.25f;
    // An infinite or NaN cell count ends here, before the casts to int below.
    if (!std::isfinite(tile)) return;
  }
  const double gx0 = std::floor((x0 + anchor.x) / tile), gy0 = std::floor((y0 + anchor.y) / tile);
  const int nx = static_cast<int>(std::floor((x1 + anchor.x) / tile) - gx0) + 1;
  const int ny = static_cast<int>(std::floor((y1 + anchor.y) / tile) - gy0) + 1;
  pattern_.points.reserve(static_cast<size_t>(nx) * ny * 4);
  for (int iy = 0; iy < ny; ++iy)
    for (int ix = 0; ix < nx; ++ix) {
      // Local position is world position minus the anchor. The subtraction is done in double and
      // only the small result is narrowed, so cells stay exact far from the world's origin.
      const float cx0 = static_cast<float>((gx0 + ix) * tile - anchor.x);
      const float cy0 = static_cast<float>((gy0 + iy) * tile - anchor.y);
      const float ax = std::max(x0, cx0), bx = std::min(x1, cx0 + tile);
      const float ay = std::max(y0, cy0), by = std::min(y1, cy0 + tile);
      // A face edge lying exactly on a grid line counts one more cell of zero width, which is
      // dropped here.
      if (bx <= ax || by <= ay) continue;
      const int first = static_cast<int>(pattern_.points.size());
      const Vec2 corners[4] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
      for (Vec2 c : corners) {
        pattern_.points.push_back(c);
        // Measured from the uncut cell, so a quad cut at the face's edge shows just its part of
        // the texture instead of a squeezed whole. v is flipped: the cell's top edge gets 0.
        pattern_.uvs.push_back({(c.x - cx0) / tile, 1 - (c.y - cy0) / tile});
      }
      for (int k : {0, 1, 2, 0, 2, 3}) pattern_.indices.push_back(first + k);
    }
}

// Stacks four boxes in one mesh, each covering the middle of the one before: outline, shade,
// light, face. For a 1 by 1 box the outline is 0.06 and the bevel 0.1, so the inside is 0.88 wide
// and the face 0.68. The order of the appends must stay, since later triangles paint over earlier
// ones.
void SpriteLook::BuildBoxSurface(const SpriteRenderer& s, RenderContext& ctx, Color body, int segments) {
  const float w = std::abs(s.size.x), h = std::abs(s.size.y);
  const float shorter = std::min(w, h);
  const float ow = OutlineFor(shorter), bev = BevelFor(shorter);
  const float r = s.shape == SpriteShape::RoundedBox ? std::min(s.cornerRadius, shorter / 2) : 0;
  const Color outline = Darker(body, 0.55f), shade = Darker(body, 0.35f), lit = Lighter(body, 0.32f);
  const Color top = Lighter(body, 0.07f), bottom = Darker(body, 0.12f);

  size_t at = body_mesh_.points.size();
  AddRoundedBox(body_mesh_, w, h, r, segments);
  AddColoured(at, outline);
  // The bevel: the inside in shade, then the same raised by the bevel in light, so that
  // the top edge is lit and the bottom edge in shadow.
  const float iw = w - 2 * ow, ih = h - 2 * ow, ir = std::max(r - ow, 0.0f);
  at = body_mesh_.points.size();
  AddRoundedBox(body_mesh_, iw, ih, ir, segments);
  AddColoured(at, shade);
  at = body_mesh_.points.size();
  // Shorter by one bevel and moved up by half of it, the light layer keeps its top edge and bares
  // the shade only at the bottom. In the 1 by 1 box it spans -0.34 to 0.44 over a shade from -0.44
  // to 0.44.
  AddRoundedBox(body_mesh_, iw, ih - bev, ir, segments);
  Shift(body_mesh_, at, {0, bev / 2});
  AddColoured(at, lit);
  const float fw = iw - 2 * bev, fh = ih - 2 * bev, fr = std::max(ir - bev, 0.0f);
  at = body_mesh_.points.size();
  AddRoundedBox(body_mesh_, fw, fh, fr, segments);
  AddGradient(at, bottom, top);

  const SurfaceTheme& theme = ctx.system.surfaceTheme();
  patternKind_ = hazard_ ? SurfacePattern::Stripes : theme.pattern;
  // With hazard patterns the stripes are bold and near black, so that a hazard reads by
  // its pattern as well as by its red (for colour vision that does not tell red apart).
  const bool bold = ctx.system.accessibility().hazardPatterns;
  patternTint_ = hazard_ ? (bold ? Color{0.02f, 0.0f, 0.0f, 0.9f} : Color{0.08f, 0.02f, 0.0f, 0.45f})
                         : Color{0, 0, 0, theme.patternAlpha};
  // Inside the rounded corners: a rectangle inset by r (1 - 1/sqrt 2) touches the arcs.
  const float inset = fr * (1 - 0.70710678f);
  // The position is read when the mesh is built, so a sprite that moves afterwards carries its
  // pattern along until the next rebuild.
  const Vec3 p = s.transform().position();
  patternHalfW_ = fw / 2 - inset;
  patternHalfH_ = fh / 2 - inset;
  patternTileSize_ = hazard_ ? kHazardStripeTile : theme.patternTile;
  patternAnchor_ = {p.x, p.y};
  BuildPattern(patternHalfW_, patternHalfH_, patternTileSize_, patternAnchor_);
}

// Copies the fill and strokes the rim after it, so that the rim covers the fill's edge. The copied
// indices are raised by `at`, because they count from the fill's own first point.
void SpriteLook::BuildOutlinedSurface(const Mesh2D& fill, float shorter, Color body) {
  const float ow = OutlineFor(shorter);
  size_t at = body_mesh_.points.size();
  body_mesh_.points.insert(body_mesh_.points.end(), fill.points.begin(), fill.points.end());
  for (int i : fill.indices) body_mesh_.indices.push_back(static_cast<int>(at) + i);
  AddGradient(at, Darker(body, 0.18f), Lighter(body, 0.12f));
  at = body_mesh_.points.size();
  ShapeTessellator::ClosedPolyline(body_mesh_, outline_, 1.5f * ow, 0);
  AddColoured(at, Darker(body, 0.55f));
}

// Records the keys that Draw compares and empties every mesh, so nothing of the previous style is
// left to be drawn.
void SpriteLook::Rebuild(SpriteRenderer& s, RenderContext& ctx, const Mesh2D& fill, SpriteStyle style,
                         Color body, int segments) {
  valid_ = true;
  style_ = style;
  body_ = body;
  themeVersion_ = ctx.system.surfaceThemeVersion();
  hazard_ = s.drawnAsHazard();
  body_mesh_.Clear();
  pattern_.Clear();
  halo_.Clear();
  inner_halo_.Clear();
  spot_.Clear();
  patternKind_ = SurfacePattern::None;
  patternTileSize_ = 0;
  Outline(s, segments);
  const float shorter = std::min(std::abs(s.size.x), std::abs(s.size.y));
  switch (style) {
    case SpriteStyle::Surface:
      // `size` does not describe a polygon, so its rim takes the weight of a shape with a shorter
      // side of 1, which is 0.06.
      if (s.shape == SpriteShape::Box || s.shape == SpriteShape::RoundedBox)
        BuildBoxSurface(s, ctx, body, segments);
      else
        BuildOutlinedSurface(fill, s.shape == SpriteShape::Polygon ? 1.0f : shorter, body);
      // SpriteRenderer::Draw adds the same 0.35 to its culling radius. If this glow grows alone,
      // hazards vanish at the screen's edge while their glow should still show.
      if (hazard_) ShapeTessellator::ClosedPolyline(halo_, outline_, 0, 0.35f);
      break;
    case SpriteStyle::Glow:
      ShapeTessellator::ClosedPolyline(halo_, outline_, 0, s.glowWidth);
      if (s.shape == SpriteShape::Ring) {
        const float rx = s.size.x * 0.5f, ry = s.size.y * 0.5f;
        // The same scaling as in SpriteRenderer::RebuildMesh, so that the glow follows the hole
        // cut there. The lower bound keeps a ring of zero size from dividing by zero.
        const float k = s.innerRadius / std::max(std::min(std::abs(rx), std::abs(ry)), 1e-6f);
        std::vector<Vec2> hole;
        ShapeTessellator::EllipseOutline(hole, rx * k, ry * k, segments);
        ShapeTessellator::ClosedPolyline(inner_halo_, hole, 0, s.glowWidth * 0.6f);
      }
      break;
    case SpriteStyle::Orb:
      // The orb needs its own copy of the fill because Draw writes a colour for each point. The
      // colours get their full length here, so Draw can assign them by index.
      body_mesh_.points = fill.points;
      body_mesh_.indices = fill.indices;
      body_mesh_.colors.assign(fill.points.size(), body);
      ShapeTessellator::ClosedPolyline(halo_, outline_, OutlineFor(shorter), 0);
      ShapeTessellator::Ellipse(spot_, 1, 1, 16);
      break;
    case SpriteStyle::Auto:
    case SpriteStyle::Flat:
      break;
  }
}

void SpriteLook::Draw(SpriteRenderer& s, RenderContext& ctx, const Affine2& toScreen, const Mesh2D& fill,
                      SpriteStyle style, Color body, int segments) {
  // Only surfaces bake the body colour into their meshes. Glow and Orb apply it while drawing, so
  // a colour change alone does not rebuild them.
  if (!valid_ || style != style_ || (style == SpriteStyle::Surface && !(body == body_)) ||
      themeVersion_ != ctx.system.surfaceThemeVersion() || hazard_ != s.drawnAsHazard())
    Rebuild(s, ctx, fill, style, body, segments);

  switch (style) {
    case SpriteStyle::Surface: {
      if (hazard_) {
        const bool still = ctx.system.accessibility().reduceMotion;
        Color glow = ctx.system.surfaceTheme().hazardGlow;
        // With reduced motion the pulse is frozen at its peak: at t = 0.25 / 1.3 the sine is 1 and
        // the factor 1.0.
        glow.a *= still ? HazardPulse(0.25 / 1.3) : HazardPulse(ctx.time);
        ctx.target.FillMesh(halo_, toScreen, glow, BlendMode::Add);
        // The warning stripes crawl along the hazard, one stripe a second. The quads are
        // laid out again (into the same buffers) since a texture cannot wrap.
        if (!still && patternTileSize_ > 0 &&
            (s.shape == SpriteShape::Box || s.shape == SpriteShape::RoundedBox)) {
          // The shift grows by 0.4 a second and wraps at 0.8: at time 3 it is 1.2 - 0.8 = 0.4.
          // Wrapping after a whole repeat hides the jump as long as BuildPattern keeps that
          // repeat.
          const float shift =
              static_cast<float>(std::fmod(ctx.time * kHazardStripeTile * 0.5, kHazardStripeTile));
          BuildPattern(patternHalfW_, patternHalfH_, patternTileSize_, patternAnchor_ + Vec2{shift, 0});
        }
      }
      ctx.target.FillMesh(body_mesh_, toScreen, {1, 1, 1, body.a});
      if (SDL_Surface* pic = ctx.system.patterns().surface(patternKind_)) {
        const PatternTextures& pt = ctx.system.patterns();
        SDL_Texture* tex = ctx.target.TextureFor(pic, pt.version(patternKind_), pic);
        Color tint = patternTint_;
        tint.a *= body.a;
        if (tex) ctx.target.FillMesh(pattern_, toScreen, tint, BlendMode::Alpha, tex);
      }
      return;
    }
    case SpriteStyle::Glow: {
      // A glow colour with zero alpha counts as unset, and the body's colour at half its alpha
      // takes its place.
      Color glow = s.glowColor.a > 0 ? s.glowColor : Color{body.r, body.g, body.b, body.a * 0.5f};
      ctx.target.FillMesh(halo_, toScreen, glow, BlendMode::Add);
      ctx.target.FillMesh(inner_halo_, toScreen, glow, BlendMode::Add);
      // The fill comes last, so that it covers the half of each halo that lies inside the shape.
      ctx.target.FillMesh(fill, toScreen, body);
      return;
    }
    case SpriteStyle::Orb: {
      // Shade each rim point by how much it faces the light on screen; the centre is lit.
      const Color dark = Darker(body, 0.24f), bright = Lighter(body, 0.1f);
      const size_t n = body_mesh_.points.size();
      for (size_t i = 0; i < n; ++i) {
        // ApplyLinear leaves out the translation, giving the direction from the centre as seen on
        // screen. The lit side therefore stays put while the orb turns. A point facing the light
        // gets k = 1, the opposite one 0.
        Vec2 d = toScreen.ApplyLinear(body_mesh_.points[i]);
        float len = d.Length();
        float k = len > 1e-4f ? 0.5f + 0.5f * Vec2::Dot(d / len, kLightOnScreen) : 0.8f;
        body_mesh_.colors[i] = Color::Lerp(dark, bright, k);
      }
      ctx.target.FillMesh(body_mesh_, toScreen, Color::White());
      ctx.target.FillMesh(halo_, toScreen, Darker(body, 0.62f));
      // The highlight is placed in screen space, so it neither turns nor squashes with the orb.
      // With r = 100 it lies 42 pixels from the centre towards the light, with radii of 20 and 15.
      const float r = toScreen.ApplyLinear({s.size.x * 0.5f, 0}).Length();
      const Vec2 centre = toScreen.Apply({0, 0}) + kLightOnScreen * (0.42f * r);
      const Affine2 spot = Affine2::Translation(centre) * Affine2::Scaling({0.2f * r, 0.15f * r});
      ctx.target.FillMesh(spot_, spot, {1, 1, 1, 0.55f * body.a});
      return;
    }
    case SpriteStyle::Auto:
    case SpriteStyle::Flat:
      ctx.target.FillMesh(fill, toScreen, body);
      return;
  }
}

}  // namespace engine
