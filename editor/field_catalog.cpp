/*
 * Turns the field declarations of a component type into data an inspector can draw, and reads out
 * the values a newly built component holds. FieldsOf copies each declaration and picks its widget
 * through WidgetFor; ConstructionValues walks that list and lets the widget decide which C++ type
 * lies behind a field's address. The widget table and the switch must therefore agree: a kind
 * mapped to a widget has to be stored as the type its case casts to.
 */
#include "editor/field_catalog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"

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
  // The match is exact, so a kind that merely contains a known word, such as a list of floats,
  // finds no row and falls through to JSON text.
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
    // Points at the entry in type.fields(), not at a copy, so a CatalogField must not be used
    // after the type's declarations are gone.
    c.info = &f;
    out.push_back(std::move(c));
  }
  return out;
}

namespace {

// Reads plain values only (enum names here): no references, no files.
class PlainValues final : public engine::LoadContext {
 public:
  bool checking() const override { return false; }
  const std::filesystem::path& assetsRoot() const override { return root_; }
  bool ResolveObject(const nlohmann::json&, engine::GameObject*&, std::string&) override { return false; }
  bool ResolveComponent(const nlohmann::json&, const engine::ComponentRefCodecBase&, engine::Component*&,
                        std::string&) override {
    return false;
  }
  bool ResolveObjectComponents(const nlohmann::json*, engine::GameObject*&,
                               std::vector<const engine::ComponentType*>&, std::vector<engine::Component*>&,
                               std::string&) override {
    return false;
  }
  bool CheckTemplate(const std::string&, std::string&) override { return false; }
  bool CheckSceneName(const std::string&, std::string&) override { return false; }

 private:
  std::filesystem::path root_;
};

std::string HexByte(float v) {
  static const char kDigits[] = "0123456789abcdef";
  // The clamp keeps both digit indexes within 0 to 15. For 0.5 the product is 127.5, which rounds
  // to 128 and gives "80".
  const int b = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  return {kDigits[b / 16], kDigits[b % 16]};
}

}  // namespace

nlohmann::json ConstructionValues(const engine::ComponentType& type) {
  nlohmann::json out = nlohmann::json::object();
  // The values come from a real instance, so they are whatever creating one leaves in its fields.
  // It is destroyed on return, which is why the values are copied into the JSON.
  std::unique_ptr<engine::Component> c = type.Create();
  PlainValues ctx;
  for (const CatalogField& f : FieldsOf(type)) {
    void* at = f.info->address(*c);
    switch (f.widget) {
      case FieldWidget::toggle:
        out[f.name] = *static_cast<const bool*>(at);
        break;
      case FieldWidget::integer:
        out[f.name] = *static_cast<const int*>(at);
        break;
      case FieldWidget::number:
        out[f.name] = *static_cast<const float*>(at);
        break;
      case FieldWidget::text:
      case FieldWidget::sceneName:
      case FieldWidget::assetPath:
        out[f.name] = *static_cast<const std::string*>(at);
        break;
      case FieldWidget::vec2: {
        const auto* v = static_cast<const engine::Vec2*>(at);
        out[f.name] = {v->x, v->y};
        break;
      }
      case FieldWidget::vec3: {
        const auto* v = static_cast<const engine::Vec3*>(at);
        out[f.name] = {v->x, v->y, v->z};
        break;
      }
      case FieldWidget::color: {
        const auto* v = static_cast<const engine::Color*>(at);
        out[f.name] = "#" + HexByte(v->r) + HexByte(v->g) + HexByte(v->b) + HexByte(v->a);
        break;
      }
      case FieldWidget::choice: {
        // The name whose value the field holds.
        const int now = *static_cast<const int*>(at);
        // Works backwards from the names: they are read through the codec in turn until one gives
        // the number the field holds. With Box as 0 and Circle as 1, a field holding 1 passes over
        // "Box" and stores "Circle". When two names share a value the first is given, and when
        // none matches the field is left out of the result.
        for (const std::string& name : f.choices) {
          int value = 0;
          std::string error;
          if (f.info->codec->Read(nlohmann::json(name), &value, ctx, error) && value == now) {
            out[f.name] = name;
            break;
          }
        }
        break;
      }
      case FieldWidget::objectRef:
      case FieldWidget::componentRef:
      case FieldWidget::templateRef:
      case FieldWidget::json:
        break;
    }
  }
  return out;
}

std::vector<std::string> FieldNamesOf(const engine::ComponentType& type) {
  std::vector<std::string> out;
  for (const engine::FieldInfo& f : type.fields()) out.push_back(f.name);
  return out;
}

}  // namespace editor
