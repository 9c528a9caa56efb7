/*
 * Lets scene files set the component's string under the name `uniqueId`.
 */
#include "game/core/unique_id.h"

namespace game {

void UniqueId::DeclareFields(engine::FieldList<UniqueId>& f) {
  f.Field("uniqueId", &UniqueId::uniqueId);
}

}  // namespace game
