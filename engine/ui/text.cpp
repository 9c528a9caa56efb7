#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/draw_target.h"
#include "engine/render/render_system.h"
#include "engine/render/text_renderer.h"

namespace engine {

void Text::DrawGraphic(UiDrawContext& ctx, const UiRect& rect) {
  Color c = drawColor();
  if (text.empty() || c.a <= 0 || !(fontSize > 0)) return;
  // The player's text size (RenderSystem::Accessibility) makes the em larger.
  const float em = fontSize * ctx.system.accessibility().textScale;
  int px = TextRenderer::QuantizePixelSize(em * ctx.scale);
  if (px == 0) return;
  TTF_Font* font = ctx.system.fonts().Get(px);
  if (!font) return;
  int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(rect.size.x * ctx.scale))) : 0;
  // Canvas units per raster pixel.
  const float k = em / static_cast<float>(px);
  const std::string& shown = shown_.Get(text);
  if (!laidOut_ || px != rasterPx_ || shown != rasterText_ || alignment != rasterAlign_ ||
      wrapPx != rasterWrapPx_) {
    // The wrap width in raster pixels (the same as target pixels but for the size step).
    const int wrapRaster = wrapPx > 0 ? std::max(1, static_cast<int>(std::lround(rect.size.x / k))) : 0;
    layout_.Build(font, shown, wrapRaster, static_cast<TextLayout::Align>(alignment), &ctx.system.fonts());
    laidOut_ = true;
    rasterPx_ = px;
    rasterText_ = shown;
    rasterAlign_ = alignment;
    rasterWrapPx_ = wrapPx;
  }
  // Block size in canvas units.
  Vec2 size{layout_.width() * k, layout_.height() * k};
  float x = alignment == TextAnchorX::Left    ? rect.min.x
            : alignment == TextAnchorX::Right ? rect.max().x - size.x
                                              : rect.center().x - size.x * 0.5f;
  float y = verticalAlignment == TextAnchorY::Bottom ? rect.min.y
            : verticalAlignment == TextAnchorY::Top  ? rect.max().y - size.y
                                                     : rect.center().y - size.y * 0.5f;
  drawnRect_ = UiRect{{x, y}, size};
  GlyphAtlas* atlas = ctx.target.Glyphs(font, px, &ctx.system.fonts());
  if (!atlas) return;
  // Raster pixels (block top left, y down) to canvas units, then to the screen.
  ctx.target.DrawGlyphs(*atlas, layout_, ctx.canvasToScreen * Affine2{k, 0, 0, -k, x, y + size.y}, c);
}

}  // namespace engine
