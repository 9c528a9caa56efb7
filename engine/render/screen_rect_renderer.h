// A rectangle over the whole frame in screen space (for fades and flashes): ignores its
// object's pose and the camera's view. An overlay: drawn once after every camera, in the
// draw order among the overlays (UI canvases too), so give it a high sortingOrder to cover
// everything. Fully transparent costs nothing.
#pragma once

#include "engine/base/math.h"
#include "engine/render/renderer.h"

namespace engine {

class ScreenRectRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<ScreenRectRenderer>& f) {
    DeclareRendererFields(f);
    f.Field("color", &ScreenRectRenderer::color);
  }
  Color color = Color::Clear();
  bool overlay() const override { return true; }

 protected:
  void Draw(RenderContext& ctx) override;
};

}  // namespace engine
