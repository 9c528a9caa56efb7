/*
 * Turns a checked scene plan into a SceneSummary by walking the node array twice. The first pass
 * takes level settings, collectables and portals and notes which portal index each node received;
 * the second takes the entrances and uses those notes to link them to portals. The field readers
 * accept a null component and give a default, so the result of FindComponent can go into them
 * unchecked.
 */
#include "game/level/scene_summary.h"

#include <map>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_plan.h"

namespace game {

namespace {

// The returned pointer points into the component's own field list, so it is good only while the
// plan lives and that list is unchanged.
const engine::FieldValue* FindField(const engine::ComponentPlan* c, const std::string& field) {
  if (!c) return nullptr;
  for (const auto& f : c->fields)
    if (f.field && f.field->name == field) return &f;
  return nullptr;
}

// A value of another type is not converted: the string "5" reads as 0.
int IntField(const engine::ComponentPlan* c, const std::string& field) {
  const engine::FieldValue* f = FindField(c, field);
  return f && (f->value && f->value->is_number()) ? f->value->get<int>() : 0;
}

bool BoolField(const engine::ComponentPlan* c, const std::string& field) {
  const engine::FieldValue* f = FindField(c, field);
  return f && (f->value && f->value->is_boolean()) && f->value->get<bool>();
}

// The enum is written by name or by value; "segment" when not written.
std::string PortalTypeField(const engine::ComponentPlan* c) {
  const engine::FieldValue* f = FindField(c, "portalType");
  if (!f) return "segment";
  if (f->value && f->value->is_string()) return f->value->get<std::string>();
  if (f->value && f->value->is_number()) {
    // The position in this table is the enum's number: 1 reads as "levelBegin", while 3 or -1
    // falls through to "segment". A name written as a string is passed on as it stands, without a
    // check against this table.
    static const char* const kNames[] = {"segment", "levelBegin", "levelEnd"};
    int v = f->value->get<int>();
    if (v >= 0 && v < 3) return kNames[v];
  }
  return "segment";
}

}  // namespace

// Climbs the parent indices and puts each name in front, until a negative parent marks a root. The
// node must be a valid index into plan.nodes.
std::string NodePath(const engine::ScenePlan& plan, int node) {
  std::string path = plan.nodes[node].name;
  for (int p = plan.nodes[node].parent; p >= 0; p = plan.nodes[p].parent)
    path = plan.nodes[p].name + "/" + path;
  return path;
}

// Gives the first match in component order; components without a resolved type are skipped.
const engine::ComponentPlan* FindComponent(const engine::NodePlan& node, const std::string& type) {
  for (const auto& c : node.components)
    if (c.type && c.type->name() == type) return &c;
  return nullptr;
}

std::string StringField(const engine::ComponentPlan* c, const std::string& field) {
  const engine::FieldValue* f = FindField(c, field);
  return f && (f->value && f->value->is_string()) ? f->value->get<std::string>() : std::string();
}

SceneSummary SummarizeScene(const engine::ScenePlan& plan) {
  SceneSummary info;
  info.file = plan.file;
  // Node index to index in info.portals, filled by the first pass and read by the second.
  std::map<int, int> portalOfNode;
  for (int i = 0; i < static_cast<int>(plan.nodes.size()); ++i) {
    const engine::NodePlan& node = plan.nodes[i];
    if (const engine::ComponentPlan* settings = FindComponent(node, "LevelSettings")) {
      info.hasSettings = true;
      info.settingsPlace = {plan.file, NodePath(plan, i)};
      info.levelName = StringField(settings, "levelName");
      const char* const names[] = {"goldTime", "silverTime", "bronzeTime"};
      // The order of names fixes the meaning of targets: 0 is gold, 1 silver, 2 bronze. A time
      // that is missing or not a number leaves its slot untouched.
      for (int t = 0; t < 3; ++t)
        if (const engine::FieldValue* v = FindField(settings, names[t]);
            v && v->value && v->value->is_number())
          info.targets[t] = v->value->get<float>();
      info.isOverworld = BoolField(settings, "isOverworld");
    }
    // May be null. A collectable or portal without a UniqueId is still listed, with "" as its id.
    const engine::ComponentPlan* unique = FindComponent(node, "UniqueId");
    if (FindComponent(node, "CollectableController"))
      info.collectables.push_back(StringField(unique, "uniqueId"));
    if (const engine::ComponentPlan* end = FindComponent(node, "EndController")) {
      // Taken before the push_back, when the size is still the index the new portal is about to
      // get.
      portalOfNode[i] = static_cast<int>(info.portals.size());
      info.portals.push_back({{plan.file, NodePath(plan, i)},
                              i,
                              PortalTypeField(end),
                              StringField(end, "sceneToLoadName"),
                              StringField(unique, "uniqueId")});
    }
  }
  // A pass of its own because an entrance may come before its portal: with the entrance at node 2
  // and the portal at node 5, the map would not yet hold 5 during a single pass.
  for (int i = 0; i < static_cast<int>(plan.nodes.size()); ++i) {
    const engine::ComponentPlan* c = FindComponent(plan.nodes[i], "LevelEntranceController");
    if (!c) continue;
    EntranceSummary e{{plan.file, NodePath(plan, i)},        StringField(c, "id"),
                      IntField(c, "collectableRequirement"), IntField(c, "maxCollectables"),
                      BoolField(c, "keepsOpenOnceUnlocked"), -1};
    // Only the first reference counts. If it names a node without an EndController, the entrance
    // keeps portal -1.
    if (const engine::FieldValue* f = FindField(c, "endController"); f && !f->refs.empty()) {
      auto it = portalOfNode.find(f->refs.front().node);
      if (it != portalOfNode.end()) e.portal = it->second;
    }
    info.entrances.push_back(std::move(e));
  }
  return info;
}

}  // namespace game
