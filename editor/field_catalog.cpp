#include "editor/field_catalog.h"

#include <utility>

#include "engine/scene/component_registry.h"

namespace editor {

FieldWidget WidgetFor(const std::string& kind) {
  static const std::pair<const char*, FieldWidget> kTable[] = {
      {"bool", FieldWidget::toggle},
      {"int", FieldWidget::integer},
      {"float", FieldWidget::number},
      {"string", FieldWidget::text},
      {"vec2", FieldWidget::vec2},
      {"vec3", FieldWidget::vec3},
      {"color", FieldWidget::color},
      {"enum", FieldWidget::choice},
      {"object reference", FieldWidget::objectRef},
      {"component reference", FieldWidget::componentRef},
      {"template", FieldWidget::templateRef},
      {"scene name", FieldWidget::sceneName},
      {"asset path", FieldWidget::assetPath},
  };
  for (const auto& [name, widget] : kTable)
    if (kind == name) return widget;
  return FieldWidget::json;
}

std::vector<CatalogField> FieldsOf(const engine::ComponentType& type) {
  std::vector<CatalogField> out;
  for (const engine::FieldInfo& f : type.fields()) {
    CatalogField c;
    c.name = f.name;
    c.kind = f.codec->kind();
    c.widget = WidgetFor(c.kind);
    c.required = f.required;
    c.limited = f.limited;
    c.min = f.min;
    c.max = f.max;
    c.choices = f.codec->choices();
    c.info = &f;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<std::string> FieldNamesOf(const engine::ComponentType& type) {
  std::vector<std::string> out;
  for (const engine::FieldInfo& f : type.fields()) out.push_back(f.name);
  return out;
}

}  // namespace editor
