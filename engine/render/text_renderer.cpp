#include "engine/render/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_target.h"
#include "engine/render/render_context.h"
#include "engine/render/render_system.h"

namespace engine {

int TextRenderer::QuantizePixelSize(float pixels) {
  if (!(pixels > 0)) return 0;
  int px = static_cast<int>(std::lround(std::min(pixels, 1024.0f)));
  if (px > 256) px = (px + 8) / 16 * 16;
  return std::clamp(px, 4, 512);
}

void TextRenderer::Draw(RenderContext& ctx) {
  if (text.empty() || color.a <= 0 || !(fontSize > 0)) return;
  const Affine2 toScreen = ctx.LocalToScreen(*this);
  // Pixel size from how tall one local unit is on screen.
  float unitPx = std::sqrt(toScreen.b * toScreen.b + toScreen.d * toScreen.d);
  const float em = fontSize * (followsTextSize ? ctx.system.accessibility().textScale : 1.0f);
  const float wanted = em * unitPx;
  // A size within 8% of the last one keeps it (drawn a little scaled, filtered), so that a
  // camera zoom or a pulsing scale does not open a font and fill a glyph atlas per frame.
  int px = rasterPx_ > 0 &&
                   std::abs(wanted - static_cast<float>(rasterPx_)) <= 0.08f * static_cast<float>(rasterPx_)
               ? rasterPx_
               : QuantizePixelSize(wanted);
  if (px == 0) return;
  TTF_Font* font = ctx.system.fonts().Get(px);
  if (!font) return;

  const std::string& shown = shown_.Get(text);
  if (rasterBuilds_ == 0 || px != rasterPx_ || shown != rasterText_ || alignment != rasterAlign_ ||
      em != rasterEm_) {
    layout_.Build(font, shown, 0, static_cast<TextLayout::Align>(alignment), &ctx.system.fonts());
    rasterPx_ = px;
    rasterText_ = shown;
    rasterAlign_ = alignment;
    ++rasterBuilds_;
    rasterEm_ = em;
    localSize_ = {layout_.width() * em / px, layout_.height() * em / px};
  }
  float left = alignment == TextAlignment::Left    ? 0
               : alignment == TextAlignment::Right ? -localSize_.x
                                                   : -localSize_.x * 0.5f;
  Vec2 min{left, -localSize_.y * 0.5f}, max{left + localSize_.x, localSize_.y * 0.5f};
  if (!ctx.Visible(toScreen.Apply((min + max) * 0.5f), 0.5f * localSize_.Length() * toScreen.MaxStretch()))
    return;
  GlyphAtlas* atlas = ctx.target.Glyphs(font, px, &ctx.system.fonts());
  if (!atlas) return;
  // Raster pixels (block top left, y down) to local units, then on to the screen.
  const float k = em / static_cast<float>(px);
  const Affine2 rasterToScreen = toScreen * Affine2{k, 0, 0, -k, min.x, max.y};
  if (outlineColor.a > 0 && outlineWidth > 0) {
    const float o = std::max(1.0f, std::round(outlineWidth * static_cast<float>(px)));
    // The eight copies overlap: each gets the alpha that, eight times over, makes the
    // ring's own alpha times the text's, so that a fading text fades its ring alike.
    const float alpha = std::clamp(outlineColor.a * color.a, 0.0f, 1.0f);
    const Color ring{outlineColor.r, outlineColor.g, outlineColor.b, 1 - std::pow(1 - alpha, 1.0f / 8)};
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0)
          ctx.target.DrawGlyphs(
              *atlas, layout_,
              Affine2::Translation({static_cast<float>(dx) * o, static_cast<float>(dy) * o}) * rasterToScreen,
              ring);
  }
  ctx.target.DrawGlyphs(*atlas, layout_, rasterToScreen, color);
}

}  // namespace engine
