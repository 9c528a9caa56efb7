#include "engine/render/text_renderer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/render_context.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
uint64_t g_nextTextVersion = 1;
}

TextRenderer::~TextRenderer() {
  if (surface_) SDL_FreeSurface(surface_);
}

int TextRenderer::QuantizePixelSize(float pixels) {
  if (!(pixels > 0)) return 0;
  int px = static_cast<int>(std::lround(pixels));
  if (px > 48) px = (px + 4) / 8 * 8;
  return std::clamp(px, 4, 512);
}

void TextRenderer::Draw(RenderContext& ctx) {
  if (text.empty() || color.a <= 0 || !(fontSize > 0)) return;
  const Affine2 toScreen = ctx.LocalToScreen(*this);
  // Pixel size from how tall one local unit is on screen.
  float unitPx = std::sqrt(toScreen.b * toScreen.b + toScreen.d * toScreen.d);
  int px = QuantizePixelSize(fontSize * unitPx);
  if (px == 0) return;

  if (!surface_ || px != rasterPx_ || text != rasterText_ || alignment != rasterAlign_) {
    TTF_Font* font = ctx.system.fonts().Get(px);
    if (!font) return;
    TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
    // White glyphs; the colour is applied when drawing so that a colour change is free.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!s) return;
    if (surface_) SDL_FreeSurface(surface_);
    ctx.system.ForgetTextures(this);
    surface_ = s;
    version_ = g_nextTextVersion++;
    rasterPx_ = px;
    rasterText_ = text;
    rasterAlign_ = alignment;
    ++rasterBuilds_;
    localSize_ = {surface_->w * fontSize / px, surface_->h * fontSize / px};
  }
  float left = alignment == TextAlignment::Left    ? 0
               : alignment == TextAlignment::Right ? -localSize_.x
                                                   : -localSize_.x * 0.5f;
  Vec2 min{left, -localSize_.y * 0.5f}, max{left + localSize_.x, localSize_.y * 0.5f};
  if (!ctx.Visible(toScreen.Apply((min + max) * 0.5f), 0.5f * localSize_.Length() * toScreen.MaxStretch()))
    return;
  SDL_Texture* tex = ctx.target.TextureFor(this, version_, surface_);
  ctx.target.DrawTexturedQuad(tex, toScreen, min, max, color);
}

}  // namespace engine
