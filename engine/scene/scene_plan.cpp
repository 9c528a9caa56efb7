/*
 * Looks up a component plan's checked values by field name and reads them as a pair of floats,
 * falling back where the file gives nothing usable.
 */
#include "engine/scene/scene_plan.h"

#include "engine/scene/component_registry.h"

namespace engine {

const nlohmann::json* ComponentPlan::Value(std::string_view name) const {
  for (const FieldValue& f : fields)
    if (f.field && f.field->name == name && f.value && !f.value->is_null()) return f.value.get();
  return nullptr;
}

Vec2 ComponentPlan::Vec2Value(std::string_view name, Vec2 fallback) const {
  const nlohmann::json* v = Value(name);
  if (!v) return fallback;
  auto number = [](const nlohmann::json& n, float otherwise) {
    return n.is_number() ? n.get<float>() : otherwise;
  };
  if (v->is_number()) return {v->get<float>(), v->get<float>()};
  // Each element falls back on its own: ["a", 3] with fallback (1, 2) gives (1, 3), while a
  // one-element array drops through to the whole fallback.
  if (v->is_array() && v->size() >= 2) return {number((*v)[0], fallback.x), number((*v)[1], fallback.y)};
  if (v->is_object())
    return {number(v->value("x", nlohmann::json(fallback.x)), fallback.x),
            number(v->value("y", nlohmann::json(fallback.y)), fallback.y)};
  return fallback;
}

}  // namespace engine
