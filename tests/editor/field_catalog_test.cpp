// The inspector's fields come from what each registered component declares.
#include "editor/field_catalog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_file.h"
#include "game/game_components.h"

namespace {

TEST(FieldCatalogTest, EveryRegisteredComponentListsItsDeclaredFields) {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  const auto types = engine::ComponentRegistry::Get().All();
  ASSERT_GT(types.size(), 50u);
  int enums = 0, refs = 0, widgets = 0;
  for (const engine::ComponentType* type : types) {
    const std::vector<editor::CatalogField> fields = editor::FieldsOf(*type);
    ASSERT_EQ(fields.size(), type->fields().size()) << type->name();
    for (size_t i = 0; i < fields.size(); ++i) {
      const engine::FieldInfo& declared = type->fields()[i];
      const editor::CatalogField& f = fields[i];
      SCOPED_TRACE(type->name() + "." + f.name);
      EXPECT_EQ(f.name, declared.name);
      EXPECT_EQ(f.required, declared.required);
      EXPECT_EQ(f.limited, declared.limited);
      if (f.limited) {
        EXPECT_LE(f.min, f.max);
      }
      EXPECT_EQ(f.info, &declared);
      EXPECT_EQ(f.widget, editor::WidgetFor(declared.codec->kind()));
      EXPECT_EQ(f.widget == editor::FieldWidget::choice, !f.choices.empty());
      if (f.widget == editor::FieldWidget::choice) ++enums;
      if (f.widget == editor::FieldWidget::objectRef || f.widget == editor::FieldWidget::componentRef) ++refs;
      if (f.widget != editor::FieldWidget::json) ++widgets;
    }
    EXPECT_EQ(editor::FieldNamesOf(*type).size(), fields.size());
  }
  // The game's fields are mostly of the kinds with a widget of their own.
  EXPECT_GT(enums, 10);
  EXPECT_GT(refs, 10);
  EXPECT_GT(widgets, 200);
}

// The names an enum field offers are the ones its file form accepts: each one, written in
// a scene, passes the check of that field, and a name not offered does not.
TEST(FieldCatalogTest, EnumChoicesAreTheNamesTheFilesAccept) {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  engine::SceneFiles files("");
  int checked = 0;
  for (const engine::ComponentType* type : engine::ComponentRegistry::Get().All())
    for (const editor::CatalogField& f : editor::FieldsOf(*type)) {
      if (f.widget != editor::FieldWidget::choice) continue;
      std::vector<std::string> names = f.choices;
      names.push_back("notOneOfThem");
      for (const std::string& choice : names) {
        nlohmann::json scene = {
            {"format", 1},
            {"objects", {{{"name", "O"}, {"components", {{{"type", type->name()}, {f.name, choice}}}}}}}};
        files.AddSceneSource("Enum", scene.dump());
        std::vector<std::string> problems;
        files.CheckScene("Enum", problems);
        const std::string mark = "field \"" + f.name + "\": ";
        bool refused = false;
        for (const std::string& p : problems) refused = refused || p.find(mark) != std::string::npos;
        EXPECT_EQ(refused, choice == "notOneOfThem") << type->name() << "." << f.name << " = " << choice;
        ++checked;
      }
    }
  EXPECT_GT(checked, 30);
}

// What the inspector shows for a field nobody sets is what a new component holds, in a
// form the files accept: every type's values written back into a scene pass its check.
TEST(FieldCatalogTest, ConstructionValuesAreTheTypesOwnInTheFilesForm) {
  engine::RegisterEngineComponents();
  game::RegisterGameComponents();
  const engine::ComponentType* audio = engine::ComponentRegistry::Get().Find("AudioSource");
  ASSERT_NE(audio, nullptr);
  const nlohmann::json sound = editor::ConstructionValues(*audio);
  EXPECT_EQ(sound.value("pitch", 0.0), 1.0) << sound.dump();
  EXPECT_EQ(sound.value("volume", 0.0), 1.0) << sound.dump();
  EXPECT_EQ(sound.value("loop", true), false) << sound.dump();

  engine::SceneFiles files("");
  int given = 0;
  for (const engine::ComponentType* type : engine::ComponentRegistry::Get().All()) {
    nlohmann::json component = editor::ConstructionValues(*type);
    for (const auto& [name, value] : component.items()) {
      EXPECT_NE(type->FindField(name), nullptr) << type->name() << "." << name;
      ++given;
    }
    component["type"] = type->name();
    nlohmann::json scene = {{"format", 1}, {"objects", {{{"name", "O"}, {"components", {component}}}}}};
    files.AddSceneSource("Values", scene.dump());
    std::vector<std::string> problems;
    files.CheckScene("Values", problems);
    // Required fields that a new component leaves empty may be refused; nothing else.
    for (const std::string& p : problems) {
      bool required = false;
      for (const engine::FieldInfo& f : type->fields())
        required = required || (f.required && p.find("field \"" + f.name + "\"") != std::string::npos);
      EXPECT_TRUE(required) << type->name() << ": " << p;
    }
  }
  EXPECT_GT(given, 200);
}

}  // namespace
