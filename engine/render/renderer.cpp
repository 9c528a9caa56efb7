/*
 * Puts a renderer into its engine's RenderSystem when it is enabled and takes it out again when it
 * is disabled or destroyed.
 */
#include "engine/render/renderer.h"

#include "engine/engine.h"
#include "engine/render/render_system.h"

namespace engine {

Renderer::Renderer() = default;

Renderer::~Renderer() {
  if (system_) system_->Unregister(*this);
}

void Renderer::OnEnable() {
  if (RenderSystem* rs = RenderSystem::Of(engine())) rs->Register(*this);
}

void Renderer::OnDisable() {
  if (system_) {
    system_->ForgetTextures(this);
    system_->Unregister(*this);
  }
}

}  // namespace engine
