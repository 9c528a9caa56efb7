// A rectangle over the whole frame in screen space (for fades and flashes): ignores its
// object's pose and the camera's view. An overlay: drawn once after every camera, in the
// draw order among the overlays (UI canvases too), so give it a high sortingOrder to cover
// everything. Fully transparent costs nothing.
//
// With `blocksInput`, while it is active and at least half opaque, the pointer and touches
// reach no UI widget drawn before it (EventSystem): a click on a screen faded to black
// presses nothing of the menu behind the black.
#pragma once

#include "engine/base/math.h"
#include "engine/render/renderer.h"

namespace engine {

class ScreenRectRenderer : public Renderer {
 public:
  static void DeclareFields(FieldList<ScreenRectRenderer>& f) {
    DeclareRendererFields(f);
    f.Field("color", &ScreenRectRenderer::color).Field("blocksInput", &ScreenRectRenderer::blocksInput);
  }
  Color color = Color::Clear();
  bool blocksInput = false;
  // Whether it keeps the pointer from the widgets drawn before it, now.
  bool BlocksPointer() const { return blocksInput && isActiveAndEnabled() && color.a >= 0.5f; }
  bool overlay() const override { return true; }

 protected:
  void Draw(RenderContext& ctx) override;
};

}  // namespace engine
