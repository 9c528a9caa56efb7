// Keeps the HUD from hiding the ball and the way out. Every frame it lays its canvas out
// and finds, under the main camera, the world rectangle of each of the HUD's widgets (the
// texts on their plates, the gem, the pointer, the touch button and each modifier card).
// A widget that the ball, or a scene portal (the level's end, a segment's end), lies under
// or comes within `margin` of is drawn at `fadedAlpha` at once, for as long as it does;
// once clear it comes back to full strength over `recoverTime`. The fade is a CanvasGroup
// on the widget's object (added when missing), so it multiplies whatever colours the HUD
// itself sets (a spent card's grey).
//
// Lives on the HUD's canvas object beside the GUIController. Only what is drawn changes:
// the world and its hash stay as they are. Main thread only; the fields may be set from
// any callback.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/render/ortho_projection.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_manager.h"

namespace engine {
class GameObject;
}

namespace engine {
class Canvas;
}

namespace game {

class HudClearView : public engine::Component {
 public:
  // Authored: widgets, fadedAlpha, margin, recoverTime.
  static void DeclareFields(engine::FieldList<HudClearView>& f);

  // The HUD's fixed widgets; the GUIController's cards are added to them each frame.
  std::vector<engine::Ref<engine::GameObject>> widgets;
  float fadedAlpha = 0.3f;    // alpha of a widget over the ball or a portal
  float margin = 0.3f;        // world units around the ball and the portals
  float recoverTime = 0.25f;  // seconds from faded back to full strength

  // A world rectangle.
  struct Area {
    engine::Vec2 min, max;
  };
  // The world rectangle `widget` covers under the main camera as its canvas was last laid
  // out; false when there is no camera, no canvas or no rectangle.
  bool WorldArea(const engine::GameObject& widget, Area& out) const;
  // The alpha the widget is drawn with (1 when it has no fade).
  static float AlphaOf(const engine::GameObject& widget);

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Circle {
    engine::Vec2 centre;
    float radius;
  };
  void FindPortals();
  // WorldArea under the view `view`, for a widget of `canvas`.
  static bool AreaUnder(const engine::GameObject& widget, const engine::Canvas& canvas,
                        const engine::OrthoProjection& view, Area& out);
  // The circles to keep in view now: the balls and the portals.
  void FindKeep();
  void Fade(engine::GameObject& widget, float dt, const engine::Canvas& canvas,
            const engine::OrthoProjection& view);

  std::vector<engine::Ref<engine::GameObject>> portals_;  // this scene's scene portals
  std::vector<Circle> keep_;                              // kept between frames: no allocation
};

}  // namespace game
