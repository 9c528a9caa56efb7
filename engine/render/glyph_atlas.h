// The glyphs of one font at one pixel size, rendered once each with SDL2_ttf (hinted, white
// with coverage in alpha) and kept in a few atlas textures of one draw target. A text
// drawn from it costs no new texture when its characters change: only a glyph not seen
// before at this size is rendered and copied into a page.
//
// A character the font lacks comes from the fallback face that the font cache finds for it
// (when the atlas was given the cache), its baseline on the font's.
//
// Pixel units throughout: a glyph's box is given relative to its pen origin on the line's
// top edge, y down. Owned by a DrawTarget (the textures belong to its SDL renderer); the
// font must outlive the atlas (the RenderSystem's font cache outlives its targets).
// Main thread only.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache;

struct AtlasGlyph {
  int page = -1;      // -1: nothing to draw (a space, or a glyph no face has)
  SDL_Rect source{};  // in the page texture
  int offsetX = 0;    // from the pen origin to the box's left edge
  int offsetY = 0;    // from the line's top to the box's top edge
};

class GlyphAtlas {
 public:
  // `font` is one that `fallbacks` (when given, outliving the atlas) returned.
  GlyphAtlas(SDL_Renderer* renderer, TTF_Font* font, int pixelSize, FontCache* fallbacks = nullptr);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of `codepoint`, rendered into a page on first use.
  const AtlasGlyph& Get(char32_t codepoint);
  SDL_Texture* page(int index) const { return pages_[static_cast<size_t>(index)]; }
  size_t pageCount() const { return pages_.size(); }
  int pixelSize() const { return pixelSize_; }
  // How many glyphs have been rendered so far (tests: a changed text renders none), and
  // how many of them came from a fallback face.
  int glyphsRendered() const { return rendered_; }
  int fallbackGlyphsRendered() const { return fallbackRendered_; }
  // Frame counter of the last use, for the target's eviction of sizes no longer shown.
  uint64_t lastUse = 0;

 private:
  bool Place(int w, int h, int& page, SDL_Rect& at);
  bool AddPage();

  SDL_Renderer* renderer_;
  TTF_Font* font_;
  FontCache* fallbacks_;
  int pixelSize_;
  int pageSize_;
  std::vector<SDL_Texture*> pages_;
  // Shelf packing in the last page.
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  int rendered_ = 0;
  int fallbackRendered_ = 0;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  std::vector<Uint32> padded_;  // one glyph with its transparent ring, reused
};

}  // namespace engine
