/*
 * Ties each drawing component type to the name scene files use for it in the ComponentRegistry;
 * SpriteRenderer also hands over a function that estimates its memory, which the others do
 * without.
 */
#include "engine/render/render_components.h"

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen_rect_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/component_registry.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry& r = ComponentRegistry::Get();
  r.Register<Camera>("Camera");
  r.Register<SpriteRenderer>("SpriteRenderer").SetMemoryEstimate(&SpriteRenderer::EstimateMemory);
  r.Register<TextRenderer>("TextRenderer");
  r.Register<LineRenderer>("LineRenderer");
  r.Register<ScreenRectRenderer>("ScreenRectRenderer");
}

}  // namespace engine
