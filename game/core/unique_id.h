// An authored, game-wide unique name of a scene object. Collectables and scene portals
// are told apart by it across scene loads and in the save record, so every id must be
// unique over all shipped scenes; the component itself only carries the string.
//
// Main thread only; nothing here runs in callbacks.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace game {

class UniqueId : public engine::Component {
 public:
  // Authored: uniqueId.
  static void DeclareFields(engine::FieldList<UniqueId>& f);

  std::string uniqueId;
};

}  // namespace game
