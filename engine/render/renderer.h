// Base of every component that draws in the world (sprites, text, lines, screen rects).
//
// While enabled on an active object a renderer is in its RenderSystem's draw list. The
// list is drawn in order of `sortingOrder` (lower first), then depth (larger world z is
// farther away and drawn first), then creation order, so ties always break the same way.
// The list is re-sorted only on the frames where one of these keys changed.
// `layer` (0..31) picks which cameras draw it (Camera::cullingMask).
//
// Subclasses implement Draw; they must not change the scene from it.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace engine {

class RenderSystem;
struct RenderContext;

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  int sortingOrder = 0;
  int layer = 0;

  // The authored fields every renderer shares; subclasses call it from DeclareFields.
  template <class T>
  static void DeclareRendererFields(FieldList<T>& f) {
    f.template Field<int>("sortingOrder", &T::sortingOrder).template Field<int>("layer", &T::layer);
  }

  // Creation order among renderers, for ties in the draw order.
  uint64_t drawSerial() const { return creationOrder(); }
  // Whether it is in a draw list now.
  bool registered() const { return system_ != nullptr; }
  // Screen-space overlays (full-screen rects, UI canvases) are drawn once per frame after
  // every camera, in the same draw order among themselves, instead of once per camera.
  virtual bool overlay() const { return false; }

 protected:
  void OnEnable() final;
  void OnDisable() final;

  // Draws into ctx.target; called once per camera whose mask includes `layer`.
  virtual void Draw(RenderContext& ctx) = 0;

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  size_t listIndex_ = 0;  // slot in the system's list
  int sortedOrder_ = 0;   // keys the list was last sorted by
  float sortedZ_ = 0;
};

}  // namespace engine
