#include "engine/render/glyph_atlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/render/font_cache.h"

namespace engine {
namespace {
constexpr int kPadding = 1;  // transparent texels around each glyph, so linear filtering
                             // never reaches a neighbour
}

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, TTF_Font* font, int pixelSize, FontCache* fallbacks)
    : renderer_(renderer), font_(font), fallbacks_(fallbacks), pixelSize_(pixelSize) {
  // Small pages first: a 256 page holds the printable ASCII glyphs up to about 40 px; more
  // pages are added as texts need them.
  pageSize_ = pixelSize <= 40 ? 256 : pixelSize <= 96 ? 512 : pixelSize <= 192 ? 1024 : 2048;
}

GlyphAtlas::~GlyphAtlas() {
  for (SDL_Texture* t : pages_)
    if (t) SDL_DestroyTexture(t);
}

bool GlyphAtlas::AddPage() {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
  if (!t) {
    Log::Warning(std::string("Cannot make a glyph page: ") + SDL_GetError());
    return false;
  }
  // A new texture's texels are undefined and stay so: a page is never cleared (at 2048
  // texels a side that is 16 MB to fill and upload), since each glyph is uploaded with the
  // transparent ring around it that filtering reaches, and nothing else is ever sampled.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Drawn one texel to one pixel, linear filtering gives the texels unchanged; rotated or
  // scaled text (world texts between size steps) stays smooth.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  pages_.push_back(t);
  shelfX_ = shelfY_ = shelfH_ = 0;
  return true;
}

bool GlyphAtlas::Place(int w, int h, int& page, SDL_Rect& at) {
  const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
  if (pw > pageSize_ || ph > pageSize_) return false;
  if (pages_.empty() && !AddPage()) return false;
  if (shelfX_ + pw > pageSize_) {  // next shelf
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + ph > pageSize_ && !AddPage()) return false;
  page = static_cast<int>(pages_.size()) - 1;
  at = SDL_Rect{shelfX_ + kPadding, shelfY_ + kPadding, w, h};
  shelfX_ += pw;
  shelfH_ = std::max(shelfH_, ph);
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  AtlasGlyph& g = glyphs_[codepoint];
  if (!font_ || codepoint == U' ' || codepoint == U'\n') return g;
  TTF_Font* face = font_;
  if (!TTF_GlyphIsProvided32(font_, codepoint)) {
    face = fallbacks_ ? fallbacks_->FallbackFor(font_, codepoint) : nullptr;
    if (!face) return g;
  }
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(face, codepoint, SDL_Color{255, 255, 255, 255});
  if (!raw) return g;
  SDL_Surface* s = raw->format->format == SDL_PIXELFORMAT_ARGB8888
                       ? raw
                       : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  if (s != raw) SDL_FreeSurface(raw);
  if (!s) return g;
  ++rendered_;
  if (face != font_) ++fallbackRendered_;
  // Crop to the texels the glyph covers.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  if (x1 >= 0) {
    // Where SDL_ttf put the pen origin in a one-glyph surface: left of the box by any
    // negative bearing, below the top by any part that rises over the ascent. A fallback
    // face's glyph moves down by the ascent it lacks against the font's, so that the two
    // share a baseline.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(face, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    const int xstart = minx < 0 ? -minx : 0;
    const int ystart =
        std::max(0, maxy - TTF_FontAscent(face)) - (TTF_FontAscent(font_) - TTF_FontAscent(face));
    SDL_Rect at;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (Place(w, h, g.page, at)) {
      // The glyph's texels inside a transparent ring of kPadding, in one upload.
      const int pw = w + 2 * kPadding, ph = h + 2 * kPadding;
      padded_.assign(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
      for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (y0 + y) * s->pitch) + x0;
        std::copy(row, row + w, padded_.begin() + (y + kPadding) * pw + kPadding);
      }
      const SDL_Rect ring{at.x - kPadding, at.y - kPadding, pw, ph};
      SDL_UpdateTexture(pages_[static_cast<size_t>(g.page)], &ring, padded_.data(), pw * 4);
      g.source = at;
      g.offsetX = x0 - xstart;
      g.offsetY = y0 - ystart;
    } else {
      g.page = -1;
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return g;
}

}  // namespace engine
