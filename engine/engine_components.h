// Registers the engine's own component types for scene files, under their class names
// ("Rigidbody2D", "CircleCollider2D", "SpriteRenderer", "Camera", "AudioSource", ...).
// Call once at start, before any scene is loaded or checked; calling again is harmless.
#pragma once

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
