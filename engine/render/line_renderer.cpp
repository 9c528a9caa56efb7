/*
 * Rebuilds the core and glow meshes only when the points, width or glow width differ from the last
 * build, then fills the glow first so the core lies on top; colours and transform apply without a
 * rebuild.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/render_context.h"

namespace engine {

void LineRenderer::Draw(RenderContext& ctx) {
  if (points.size() < 2) return;
  if (meshPoints_ != points || meshWidth_ != width || meshGlow_ != glowWidth) {
    meshPoints_ = points;
    meshWidth_ = width;
    meshGlow_ = glowWidth;
    core_.Clear();
    glow_.Clear();
    ShapeTessellator::Polyline(core_, points, width, 0);
    if (glowWidth > 0) ShapeTessellator::Polyline(glow_, points, width, glowWidth);
  }
  const Affine2 toScreen = useWorldSpace ? ctx.worldToScreen : ctx.LocalToScreen(*this);
  if (glowWidth > 0) ctx.target.FillMesh(glow_, toScreen, glowColor);
  ctx.target.FillMesh(core_, toScreen, color);
}

}  // namespace engine
