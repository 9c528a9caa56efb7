// Registers the drawing components for scene files under their class names: "Camera",
// "SpriteRenderer", "TextRenderer", "LineRenderer", "ScreenRectRenderer". Call once at
// start (the engine's component registration does); calling again is harmless.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
