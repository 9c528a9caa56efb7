#include "engine/ui/text.h"

#include <SDL2/SDL_ttf.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/render/draw_target.h"
#include "engine/render/render_system.h"
#include "engine/render/text_renderer.h"

namespace engine {
namespace {
// Texture versions must never repeat over the run (DrawTarget::TextureFor); UI texts count
// in their own range, far from the world texts' counter.
uint64_t g_nextUiTextVersion = uint64_t{1} << 62;
}  // namespace

Text::~Text() {
  if (surface_) SDL_FreeSurface(surface_);
}

void Text::OnDestroy() {
  if (RenderSystem* r = engine().render()) r->ForgetTextures(this);
}

void Text::DrawGraphic(UiDrawContext& ctx, const UiRect& rect) {
  Color c = drawColor();
  if (text.empty() || c.a <= 0 || !(fontSize > 0)) return;
  int px = TextRenderer::QuantizePixelSize(fontSize * ctx.scale);
  if (px == 0) return;
  int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(rect.size.x * ctx.scale))) : 0;
  if (!surface_ || px != rasterPx_ || text != rasterText_ || alignment != rasterAlign_ ||
      wrapPx != rasterWrapPx_) {
    TTF_Font* font = ctx.system.fonts().Get(px);
    if (!font) return;
    TTF_SetFontWrappedAlign(font, alignment == TextAnchorX::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == TextAnchorX::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    // The raster is made at `px` while the wrap width is in target pixels of this scale;
    // carry it over so that lines break at the rectangle's edge.
    float rasterPerTarget = static_cast<float>(px) / (fontSize * ctx.scale);
    auto wrapRaster = static_cast<Uint32>(wrapPx > 0 ? std::max(1.0f, wrapPx * rasterPerTarget) : 0);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapRaster);
    if (!s) return;
    if (surface_) SDL_FreeSurface(surface_);
    ctx.system.ForgetTextures(this);
    surface_ = s;
    version_ = g_nextUiTextVersion++;
    rasterPx_ = px;
    rasterText_ = text;
    rasterAlign_ = alignment;
    rasterWrapPx_ = wrapPx;
  }
  // Block size in canvas units.
  Vec2 size{surface_->w * fontSize / rasterPx_, surface_->h * fontSize / rasterPx_};
  float x = alignment == TextAnchorX::Left    ? rect.min.x
            : alignment == TextAnchorX::Right ? rect.max().x - size.x
                                              : rect.center().x - size.x * 0.5f;
  float y = verticalAlignment == TextAnchorY::Bottom ? rect.min.y
            : verticalAlignment == TextAnchorY::Top  ? rect.max().y - size.y
                                                     : rect.center().y - size.y * 0.5f;
  SDL_Texture* tex = ctx.target.TextureFor(this, version_, surface_);
  ctx.target.DrawTexturedQuad(tex, ctx.canvasToScreen, {x, y}, {x + size.x, y + size.y}, c);
}

}  // namespace engine
