/*
 * Turns meshes, textured quads and laid-out text into SDL vertices in target pixels. FillMesh,
 * DrawTexturedQuad and DrawGlyphs build them in the shared scratch buffer vertices_ and pass them
 * to Geometry, which submits them as they are or cuts them to a band around the frame. Textures
 * are cached by owner and version, glyph atlases by font and pixel size. Between calls the
 * renderer's draw blend mode stays at alpha: the constructor sets it, and FillMesh puts it back
 * after an additive mesh.
 */
#include "engine/render/draw_target.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {
namespace {
// Clamping comes first because a value outside 0..255 would wrap in the cast. 0.5 gives 127.5,
// which rounds to 128.
Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

namespace {

SDL_Vertex Between(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  auto byte = [&](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(mix(x, y))); };
  return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                    {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
                     byte(a.color.a, b.color.a)},
                    {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
}

// Keeps the part of the convex polygon `in` on the side of one edge of the band where
// `side` (a signed distance) is at most zero; `out` gets the result.
template <class Side>
void ClipPolygon(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out, Side side) {
  // `in` and `out` must be different vectors, since the result is cleared before the input is
  // read.
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const SDL_Vertex& a = in[i];
    const SDL_Vertex& b = in[(i + 1) % in.size()];
    const float da = side(a), db = side(b);
    if (da <= 0) out.push_back(a);
    // The strict signs leave out edges that only touch the line, whose end point is already kept
    // above, and keep da - db away from zero. With da = -2 and db = 6 the cut lies at t = -2 / -8
    // = 0.25, a quarter of the way from a to b.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(Between(a, b, da / (da - db)));
  }
}

}  // namespace

void DrawTarget::Geometry(SDL_Texture* texture, const SDL_Vertex* v, int vertexCount, const int* indices,
                          int indexCount) {
  // For a frame 1280 pixels wide the band runs from x = -1024 to x = 2304.
  const float x0 = -kGuardPixels, y0 = -kGuardPixels;
  const float x1 = static_cast<float>(width_) + kGuardPixels, y1 = static_cast<float>(height_) + kGuardPixels;
  auto within = [&](const SDL_Vertex& p) {
    return p.position.x >= x0 && p.position.x <= x1 && p.position.y >= y0 && p.position.y <= y1;
  };
  bool inside = true;
  // A NaN coordinate fails every comparison in `within`, so it also leads to the slower path,
  // where its triangle is dropped.
  for (int i = 0; i < vertexCount && inside; ++i) inside = within(v[i]);
  if (inside) {
    SDL_RenderGeometry(renderer_, texture, v, vertexCount, indices, indexCount);
    return;
  }
  clipped_.clear();
  std::vector<SDL_Vertex> poly, cut;
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    // This path reads v[] itself, so a triangle with an index outside the array is skipped rather
    // than read out of bounds.
    if (std::min({i0, i1, i2}) < 0 || std::max({i0, i1, i2}) >= vertexCount) continue;
    poly = {v[i0], v[i1], v[i2]};
    bool finite = true;
    for (const SDL_Vertex& p : poly)
      finite = finite && std::isfinite(p.position.x) && std::isfinite(p.position.y);
    if (!finite) continue;
    if (!within(poly[0]) || !within(poly[1]) || !within(poly[2])) {
      // Each pass cuts against one side of the band and swaps the roles of the two buffers; after
      // four passes the result is back in `poly`. Each side can add one point, so a triangle ends
      // with at most seven, or with none if it lies wholly outside.
      ClipPolygon(poly, cut, [&](const SDL_Vertex& p) { return x0 - p.position.x; });
      ClipPolygon(cut, poly, [&](const SDL_Vertex& p) { return p.position.x - x1; });
      ClipPolygon(poly, cut, [&](const SDL_Vertex& p) { return y0 - p.position.y; });
      ClipPolygon(cut, poly, [&](const SDL_Vertex& p) { return p.position.y - y1; });
    }
    // A fan from the first point covers the polygon because clipping keeps it convex: five points
    // give three triangles. Writing k + 1 < size, not k < size - 1, avoids unsigned wrap when the
    // polygon is empty.
    for (size_t k = 1; k + 1 < poly.size(); ++k) {
      clipped_.push_back(poly[0]);
      clipped_.push_back(poly[k]);
      clipped_.push_back(poly[k + 1]);
    }
  }
  // Triangles were written out with three vertices each, so no index list is needed.
  if (!clipped_.empty())
    SDL_RenderGeometry(renderer_, texture, clipped_.data(), static_cast<int>(clipped_.size()), nullptr, 0);
}

SDL_Color DrawTarget::ToSdl(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

DrawTarget::DrawTarget(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

DrawTarget::~DrawTarget() {
  // The entries hold raw SDL pointers and must be destroyed by hand. The target has to end before
  // its SDL renderer does, since SDL frees a renderer's textures along with it.
  atlases_.clear();
  for (auto& [owner, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

void DrawTarget::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void DrawTarget::Clear(Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void DrawTarget::FillScreen(Color color) {
  if (color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  // A null rectangle means the whole target. The fill is blended over what is there, whereas Clear
  // replaces it.
  SDL_RenderFillRect(renderer_, nullptr);
}

void DrawTarget::FillMesh(const Mesh2D& mesh, const Affine2& toScreen, Color color, BlendMode blend,
                          SDL_Texture* texture) {
  if (mesh.indices.empty() || color.a <= 0) return;
  vertices_.resize(mesh.points.size());
  // The optional arrays count only when they have one entry per point; one of any other length is
  // ignored, so the loop never reads past its end.
  const bool perPoint = mesh.alphas.size() == mesh.points.size();
  const bool perColor = mesh.colors.size() == mesh.points.size();
  const bool perUv = mesh.uvs.size() == mesh.points.size();
  SDL_Color base = ToSdl(color);
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    Vec2 p = toScreen.Apply(mesh.points[i]);
    SDL_Vertex& v = vertices_[i];
    v.position = {p.x, p.y};
    if (perColor) {
      // The factors are multiplied as floats and rounded once: alphas of 0.5, 0.5 and 0.5 give
      // 0.125, stored as 32.
      const Color& k = mesh.colors[i];
      v.color = ToSdl(
          {color.r * k.r, color.g * k.g, color.b * k.b, color.a * k.a * (perPoint ? mesh.alphas[i] : 1)});
    } else {
      v.color = base;
      if (perPoint) v.color.a = ToByte(color.a * mesh.alphas[i]);
    }
    v.tex_coord = perUv ? SDL_FPoint{mesh.uvs[i].x, mesh.uvs[i].y} : SDL_FPoint{0, 0};
  }
  const SDL_BlendMode mode = blend == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  // SDL blends textured geometry by the texture's own mode and untextured geometry by the
  // renderer's draw mode, so the mode is set on whichever applies.
  if (texture) {
    SDL_SetTextureBlendMode(texture, mode);
  } else if (blend != BlendMode::Alpha) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  Geometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), mesh.indices.data(),
           static_cast<int>(mesh.indices.size()));
  if (texture) {
    // DrawTexturedQuad and DrawGlyphs set no blend mode, so a texture left additive would glow in
    // later draws.
    if (blend != BlendMode::Alpha) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else if (blend != BlendMode::Alpha) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

void DrawTarget::DrawTexturedQuad(SDL_Texture* texture, const Affine2& toScreen, Vec2 min, Vec2 max,
                                  Color color, bool flipX, bool flipY) {
  if (!texture || color.a <= 0) return;
  // Texture rows run top to bottom while local y runs up.
  float u0 = flipX ? 1.f : 0.f, u1 = 1.f - u0;
  float vTop = flipY ? 1.f : 0.f, vBottom = 1.f - vTop;
  const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  // Unflipped, the min corner gets (0, 1), the bottom left of the picture, and the max corner gets
  // (1, 0).
  const SDL_FPoint uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
  SDL_Color c = ToSdl(color);
  vertices_.resize(4);
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toScreen.Apply(corners[i]);
    vertices_[i] = SDL_Vertex{{p.x, p.y}, c, uvs[i]};
  }
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  Geometry(texture, vertices_.data(), 4, kQuad, 6);
}

SDL_Texture* DrawTarget::TextureFor(const void* owner, uint64_t version, SDL_Surface* surface) {
  if (!surface) return nullptr;
  // A new entry starts at version 0 with no texture, so a caller's versions must not be 0: the
  // check below would take it as already made and return null.
  Entry& e = textures_[owner];
  if (e.version == version) return e.texture;  // null when making it failed: not retried
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // Stored even when creation failed, so a bad surface logs one warning per version instead of one
  // per draw.
  e.version = version;
  if (!e.texture) {
    Log::Warning(std::string("Cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
  return e.texture;
}

GlyphAtlas* DrawTarget::Glyphs(TTF_Font* font, int pixelSize, FontCache* fallbacks) {
  if (!font || !renderer_) return nullptr;
  // Serves as a clock: each call stamps the atlas it returns, and the smallest stamp marks the
  // least recently used one.
  ++atlasUses_;
  for (auto& [key, atlas] : atlases_)
    if (key.font == font && key.pixelSize == pixelSize) {
      atlas->lastUse = atlasUses_;
      return atlas.get();
    }
  if (atlases_.size() >= kMaxGlyphAtlases) {
    auto oldest = std::min_element(atlases_.begin(), atlases_.end(), [](const auto& a, const auto& b) {
      return a.second->lastUse < b.second->lastUse;
    });
    // Evicting before adding keeps the count within the limit. It also ends the evicted atlas, so
    // a pointer from an earlier call must not be kept across later ones. The other atlases stay at
    // their addresses, because the vector moves only the unique_ptrs.
    atlases_.erase(oldest);
  }
  atlases_.emplace_back(AtlasKey{font, pixelSize},
                        std::make_unique<GlyphAtlas>(renderer_, font, pixelSize, fallbacks));
  atlases_.back().second->lastUse = atlasUses_;
  return atlases_.back().second.get();
}

void DrawTarget::DrawGlyphs(GlyphAtlas& atlas, const TextLayout& layout, const Affine2& rasterToScreen,
                            Color color) {
  if (layout.glyphs().empty() || color.a <= 0) return;
  Affine2 m = rasterToScreen;
  // A scale of 1.01 with a shift of 10.4 becomes scale 1 at pixel 10, so texels line up with
  // pixels instead of falling between them.
  if (m.b == 0 && m.c == 0 && std::abs(m.a - 1) < 0.02f && std::abs(m.d - 1) < 0.02f)
    m = Affine2{1, 0, 0, 1, std::round(m.tx), std::round(m.ty)};
  // Every glyph is first rendered (a new one may open a page), then drawn page by page.
  for (const PlacedGlyph& pg : layout.glyphs()) atlas.Get(pg.codepoint);
  const SDL_Color c = ToSdl(color);
  // One submission takes one texture, so the layout is walked once per page and glyphs on other
  // pages are skipped.
  for (size_t page = 0; page < atlas.pageCount(); ++page) {
    SDL_Texture* tex = atlas.page(static_cast<int>(page));
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    const float iw = 1.0f / static_cast<float>(w), ih = 1.0f / static_cast<float>(h);
    vertices_.clear();
    indices_.clear();
    for (const PlacedGlyph& pg : layout.glyphs()) {
      const AtlasGlyph& g = atlas.Get(pg.codepoint);
      if (g.page != static_cast<int>(page)) continue;
      const float x0 = static_cast<float>(pg.x + g.offsetX), y0 = static_cast<float>(pg.y + g.offsetY);
      const float x1 = x0 + static_cast<float>(g.source.w), y1 = y0 + static_cast<float>(g.source.h);
      const float u0 = static_cast<float>(g.source.x) * iw, v0 = static_cast<float>(g.source.y) * ih;
      const float u1 = static_cast<float>(g.source.x + g.source.w) * iw;
      const float v1 = static_cast<float>(g.source.y + g.source.h) * ih;
      // Indices count from the glyph's first vertex: the second glyph on a page uses 4, 5, 6 and
      // 4, 6, 7.
      const int base = static_cast<int>(vertices_.size());
      const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
      // Raster y runs down like the texture rows, so v is not turned over as it is in
      // DrawTexturedQuad.
      const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.Apply(corners[i]);
        vertices_.push_back(SDL_Vertex{{p.x, p.y}, c, uvs[i]});
      }
      for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    if (!indices_.empty())
      Geometry(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
               static_cast<int>(indices_.size()));
  }
}

void DrawTarget::Forget(const void* owner) {
  auto it = textures_.find(owner);
  if (it == textures_.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  // The entry goes along with its texture, so a later TextureFor for this address starts afresh
  // instead of returning a destroyed texture.
  textures_.erase(it);
}

}  // namespace engine
