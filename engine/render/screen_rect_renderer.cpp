/*
 * Fills the whole target with one colour, using no pose.
 */
#include "engine/render/screen_rect_renderer.h"

#include "engine/render/render_context.h"

namespace engine {

void ScreenRectRenderer::Draw(RenderContext& ctx) {
  ctx.target.FillScreen(color);
}

}  // namespace engine
