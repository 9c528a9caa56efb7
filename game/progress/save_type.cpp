/*
 * Sets up a save type, whose kind id is derived from its name.
 */
#include "game/progress/save_type.h"

#include <utility>

#include "game/progress/kind_id.h"

namespace game {

// The id is computed from name_ because `name` has been moved from, so name_ must be declared
// before kindId_.
SaveType::SaveType(std::type_index type, std::string name)
    : type_(type), name_(std::move(name)), kindId_(KindIdOf(name_)) {}

}  // namespace game
