// Base of everything a canvas draws (images, texts, and any picture a subclass makes).
//
// A graphic draws into its object's RectTransform rectangle; an object without one uses
// its nearest parent's rectangle. It is drawn by the canvas it lies under, in tree order
// (parents before children, children in order), only while it is enabled and its object
// is active in the tree. The colour drawn is `color` times the tint a selectable widget
// gives it (its colour set, see Selectable), its alpha times that of the CanvasGroups the
// graphic lies under; code may change all of them at any time.
//
// Subclasses implement DrawGraphic; it runs while the canvas draws and must not change the
// scene.
#pragma once

#include "engine/base/math.h"
#include "engine/render/affine2.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class DrawTarget;
class RenderSystem;

// What a graphic receives while its canvas draws. Valid only during the call.
struct UiDrawContext {
  RenderSystem& system;
  DrawTarget& target;
  // Canvas units to target pixels (y flipped: canvas y runs up, pixels down).
  Affine2 canvasToScreen;
  // Target pixels per canvas unit.
  float scale = 1;
  // The alpha of the CanvasGroups above the graphic being drawn.
  float alpha = 1;
};

class Graphic : public Component {
 public:
  template <class T>
  static void DeclareGraphicFields(FieldList<T>& f) {
    f.template Field<Color>("color", &T::color);
  }

  Color color = Color::White();

  // The multiplier set by a selectable's colour transition (white when none).
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  // color × tint, channel by channel, the alpha also times the groups' (while drawn).
  Color drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha_};
  }

  // The rectangle it draws into: its own RectTransform's, else its nearest parent's.
  UiRect rect() const;

  virtual void DrawGraphic(UiDrawContext& ctx, const UiRect& rect) = 0;

 private:
  friend class Canvas;
  Color tint_ = Color::White();
  float groupAlpha_ = 1;  // the CanvasGroups' alpha, set by the canvas as it draws
};

}  // namespace engine
