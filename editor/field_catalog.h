// What the inspector shows of a component type: its declared fields, each with the kind
// of editor it gets, its limits, whether a file must set it, and for enums their names.
//
// Made only from the declarations every component gives (engine/scene/component_registry.h),
// so a new component, or a new field of one, is editable without editor code. Kinds the
// inspector has no widget for are edited as JSON text, and checked like any other value.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class ComponentType;
struct FieldInfo;
}  // namespace engine

namespace editor {

enum class FieldWidget {
  toggle,     // bool
  integer,    // int
  number,     // float
  text,       // string, tag-like names
  vec2,       // two numbers
  vec3,       // three numbers
  color,      // a colour picker, written "#rrggbb" or "#rrggbbaa"
  choice,     // an enum: one of `choices`
  objectRef,  // a scene object, picked from the level (a "/" path)
  componentRef,
  templateRef,  // a template of assets/templates
  sceneName,    // a scene of the build list
  assetPath,    // a file under assets/
  json,         // anything else (lists, operation calls, custom kinds): JSON text
};

struct CatalogField {
  std::string name;
  std::string kind;  // the codec's own name of the kind ("float", "list of ...", ...)
  FieldWidget widget = FieldWidget::json;
  bool required = false;
  bool limited = false;
  double min = 0, max = 0;
  std::vector<std::string> choices;  // enums
  const engine::FieldInfo* info = nullptr;
};

// The fields of `type`, in declaration order.
std::vector<CatalogField> FieldsOf(const engine::ComponentType& type);
// The names alone, in order (where new keys go when written).
std::vector<std::string> FieldNamesOf(const engine::ComponentType& type);
// The widget for a codec kind name.
FieldWidget WidgetFor(const std::string& kind);
// What a new component of `type` holds in each field a file leaves unset, in the files'
// form ({"pitch": 1, "shape": "Box", "color": "#ffffffff"}): the values the inspector shows
// for fields that neither the file nor a template sets. Only fields of the kinds with a
// widget of their own (but references and templates) are given.
nlohmann::json ConstructionValues(const engine::ComponentType& type);

}  // namespace editor
