// Templates: object trees kept in assets/templates/<name>.json, copied into the running
// scene at a position and rotation.
//
// A template is read and checked once per content folder and kept; every copy is built
// from that checked description, so a copy never fails half way. Creation (Awake) of
// every component of the copy and then OnEnable of the active, enabled ones run during
// the call, as with a scene load; Start follows before the copy's first Update.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/field_codec.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// A reference to a template by its plain name. Files write "ball" or "templates/ball";
// a field that reads without error names a template that exists and has no problems.
struct TemplateRef {
  std::string name;  // "ball"; empty: no template
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

template <>
const FieldCodec& CodecFor<TemplateRef>();

// Copies the template into the active scene: its root at world `position` (z included)
// and world rotation `rotationDeg`, keeping the template root's scale, under `parent`
// when given. Returns the new root, or nullptr (after logging why) when the engine has
// no scene files installed or the template is missing or broken.
// May be called from component callbacks (Awake, Update, sequences, scene-loaded
// listeners); not from a destructor.
GameObject* Instantiate(Engine& engine, const TemplateRef& templ, Vec3 position, float rotationDeg = 0,
                        Transform* parent = nullptr);
// The same at the template root's own position and rotation, as the file gives them.
GameObject* Instantiate(Engine& engine, const TemplateRef& templ);

}  // namespace engine
