// One surface to draw a frame into: the window's renderer or an off-screen software
// renderer. Renderers submit filled meshes and textured quads here; everything goes
// through SDL_RenderGeometry with no antialiasing, alpha blended unless a call asks for
// additive light (glows: colours add up towards white, never darken what is under them).
//
// A target keeps the textures it made from surfaces (images) until their owner forgets
// them or the target ends, and the glyph atlases of the font sizes texts are drawn at
// (the least recently used go when there are more than kMaxGlyphAtlases). The SDL
// renderer itself is not owned.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/base/math.h"
#include "engine/render/affine2.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/shape_tessellator.h"
#include "engine/render/text_layout.h"

namespace engine {

enum class BlendMode { Alpha = 0, Add = 1 };

class DrawTarget {
 public:
  DrawTarget(SDL_Renderer* renderer, int width, int height);
  ~DrawTarget();
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height);

  void Clear(Color color);
  // Fills `mesh`, each point carried to pixels by `toScreen`, in `color` times the point's
  // colour and alpha factor. Meshes whose map mirrors them draw the same. With a
  // `texture`, the mesh's uvs pick its texels (tinted by the colours).
  void FillMesh(const Mesh2D& mesh, const Affine2& toScreen, Color color, BlendMode blend = BlendMode::Alpha,
                SDL_Texture* texture = nullptr);
  // Draws `texture` stretched over the local rectangle [min, max] carried by `toScreen`,
  // tinted by `color` (white keeps the texture's own colours).
  void DrawTexturedQuad(SDL_Texture* texture, const Affine2& toScreen, Vec2 min, Vec2 max, Color color,
                        bool flipX = false, bool flipY = false);
  // Fills the whole target in screen space.
  void FillScreen(Color color);

  // The texture made from `surface` for `owner`; remade when `version` changes. `version`
  // must be unique for each surface content among the target's pictures (a fresh value of
  // the render system's TextureVersions), so that a new owner at a freed owner's address
  // never picks up a stale texture.
  SDL_Texture* TextureFor(const void* owner, uint64_t version, SDL_Surface* surface);
  void Forget(const void* owner);
  size_t textureCount() const { return textures_.size(); }

  // The glyphs of `font` (opened at `pixelSize`) in this target; null without a font.
  // `fallbacks` (the cache that opened `font`, outliving the target) draws what it lacks.
  GlyphAtlas* Glyphs(TTF_Font* font, int pixelSize, FontCache* fallbacks = nullptr);
  static constexpr size_t kMaxGlyphAtlases = 24;
  size_t glyphAtlasCount() const { return atlases_.size(); }
  // Draws the glyphs of `layout` from `atlas`, raster pixels (block top left, y down)
  // carried to target pixels by `rasterToScreen`, tinted by `color`. A map that is a shift
  // at one texel per pixel (within 2%) is drawn at whole pixels, texel for pixel.
  void DrawGlyphs(GlyphAtlas& atlas, const TextLayout& layout, const Affine2& rasterToScreen, Color color);

  static SDL_Color ToSdl(Color c);

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
  };
  SDL_Renderer* renderer_;
  int width_, height_;
  // Submits triangles to SDL. SDL's software renderer drops a triangle that reaches more
  // than a few thousand pixels past the frame (a sprite of a few hundred units seen up
  // close, or one under a large scale), and a window's renderer loses precision out
  // there: a call whose points leave the frame by more than kGuardPixels has its
  // triangles cut to that band first, colours and texture points interpolated along the
  // cut as SDL interpolates them, so what lies in the frame is drawn the same.
  // Triangles with a point that is not a finite number are left out.
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount);
  static constexpr float kGuardPixels = 1024;
  std::vector<SDL_Vertex> vertices_;  // scratch, reused every call
  std::vector<int> indices_;          // scratch, reused every call
  std::vector<SDL_Vertex> clipped_;   // scratch of Geometry
  struct AtlasKey {
    TTF_Font* font;
    int pixelSize;
  };
  std::vector<std::pair<AtlasKey, std::unique_ptr<GlyphAtlas>>> atlases_;
  uint64_t atlasUses_ = 0;
  // Looked up by owner only, never walked in an order that matters.
  std::unordered_map<const void*, Entry> textures_;
};

}  // namespace engine
