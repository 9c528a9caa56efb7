// A UI canvas: the root of a tree of UI objects drawn over the world in screen space.
//
// The canvas measures in reference pixels: laid out for `referenceResolution` and scaled
// with the window. The scale factor blends the width ratio and the height ratio in log
// space by `matchWidthOrHeight` (0: follow the width, 1: the height, 0.5: halfway), so a
// 1280 x 720 layout fills 1920 x 1080 at scale 1.5, and at 800 x 600 or on a 21:9 window
// the canvas grows wider or taller than the reference instead of cutting anything off.
// Anchored rectangles (RectTransform) then keep their distance to the edge they are
// anchored to. With `minWidth` (canvas units, 0: none) the scale is lowered where it would
// leave the canvas narrower than that, so that a layout as wide as `minWidth` stays whole in
// a tall window (portrait) instead of being cut at the sides.
//
// The canvas is an overlay renderer: it is drawn once per frame after every camera, in the
// draw order (sortingOrder) among the other overlays. Before drawing, and whenever the
// event system reads input, the layout pass works out every rectangle of its tree (see
// RectTransform and LayoutGroup); ForceUpdateCanvases runs it at once for every canvas,
// for code that has just changed or shown widgets and reads their rectangles.
//
// The pass runs only when something it reads has changed since the last one: the frame
// size, the canvas's own fields, which objects and components of its branch exist, are
// active or enabled and under which parent (GameObject::branchEdits: an edit elsewhere in
// the scene does not count), a RectTransform's fields or rectangle, a Text's drawn block
// or an Image's blocksInput on an active object of the tree. A hidden object is laid out
// with the rest, but a change to its fields alone brings no pass: it is neither drawn nor
// reached by input, and showing it brings one (code that reads the rectangle of a hidden
// object after changing it calls Layout()). A pass reads the rectangles of the pass
// before it (HUD plates sized to their texts), so after a change passes run until one
// leaves everything as it found it. A change to what the pass cannot see (a layout
// group's or a layout element's fields) asks for Layout().
//
// A canvas draws its tree's graphics (Graphic) in tree order; an object with a canvas of
// its own below it is drawn by that canvas. Main thread only; nothing here may be called
// from a graphic's DrawGraphic.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Engine;
class GameObject;
class Image;
class Selectable;
class Text;

class Canvas : public Renderer {
 public:
  static void DeclareFields(FieldList<Canvas>& f) {
    DeclareRendererFields(f);
    f.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("minWidth", &Canvas::minWidth);
  }

  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  float minWidth = 0;

  bool overlay() const override { return true; }

  // Target pixels per canvas unit for a screen of that size.
  float ScaleFor(int screenWidth, int screenHeight) const;
  // Lays the tree out for a screen of that many pixels.
  void Layout(int screenWidth, int screenHeight);
  // Lays it out for the render system's current frame size.
  void Layout();
  // The same, only when something the last pass read has changed (see above); true when
  // a pass ran.
  bool LayoutIfChanged(int screenWidth, int screenHeight);
  bool LayoutIfChanged();
  // Brings every enabled canvas of `engine` up to date for the current frame size.
  static void ForceUpdateCanvases(Engine& engine);
  // Layout passes run so far (tests and benchmarks count them).
  uint64_t layoutPasses() const { return layoutPasses_; }
  // The enabled canvases of `engine`, in draw order.
  static std::vector<Canvas*> CanvasesOf(Engine& engine);
  // Calls `f(Canvas&)` for each of them, in draw order, without making a list (per-frame
  // callers). `f` must not enable, disable or destroy renderers.
  template <class F>
  static void ForEachCanvas(Engine& engine, F&& f);

  // From the last layout pass: the scale, the canvas's size in canvas units, and the
  // selectable widgets of its tree that are active, in tree order (later ones lie on top).
  float scaleFactor() const { return scale_; }
  Vec2 size() const { return size_; }
  const std::vector<Selectable*>& selectables() const { return selectables_; }

  // Window pixels (origin top left, y down) to canvas units, and back.
  Vec2 ScreenToCanvas(Vec2 pixels) const;
  Vec2 CanvasToScreen(Vec2 point) const;

 protected:
  void Draw(RenderContext& ctx) override;

 private:
  void LayoutChildren(GameObject& object, const UiRect& rect);
  void DrawTree(GameObject& object, struct UiDrawContext& ctx, bool root);

  static RenderSystem* RenderOf(Engine& engine);

  // What a pass read, as the pass left it: the frame, the canvas's fields and the tree's
  // rectangles, drawn text blocks and input-blocking flags. The pointers are valid while
  // the canvas object's branchEdits() is the one noted (nothing of it was destroyed since).
  struct RectSeen {
    RectTransform* rt;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect rect;
    bool operator==(const RectSeen&) const = default;
  };
  struct TextSeen {
    Text* text;
    UiRect drawn;
    bool operator==(const TextSeen&) const = default;
  };
  struct ImageSeen {
    Image* image;
    bool blocksInput;
    bool operator==(const ImageSeen&) const = default;
  };
  struct Seen {
    int width = 0, height = 0;
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0, minWidth = 0;
    std::vector<RectSeen> rects;
    std::vector<TextSeen> texts;
    std::vector<ImageSeen> images;
    bool operator==(const Seen&) const = default;
  };
  // Reads the current values of what `from` lists into `into`.
  void Reread(const Seen& from, Seen& into, int screenWidth, int screenHeight) const;
  // Whether everything seen_ lists still has the value noted (the same as rereading and
  // comparing, without the copy).
  bool Unchanged(int screenWidth, int screenHeight) const;

  float scale_ = 1;
  Vec2 size_{1280, 720};
  float screenHeight_ = 720;
  std::vector<Selectable*> selectables_;
  Seen seen_;    // after the last pass
  Seen before_;  // scratch: the same, read again
  bool laidOut_ = false;
  bool settled_ = false;  // the last pass left what it read as it found it
  uint64_t treeEditsSeen_ = 0;
  uint64_t layoutPasses_ = 0;
};

template <class F>
void Canvas::ForEachCanvas(Engine& engine, F&& f) {
  RenderSystem* r = RenderOf(engine);
  if (!r) return;
  for (Renderer* renderer : r->OverlayOrder())
    if (!renderer->destroyed())
      if (auto* c = dynamic_cast<Canvas*>(renderer)) f(*c);
}

}  // namespace engine
