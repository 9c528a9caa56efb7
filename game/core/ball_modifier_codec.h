// Scene-file form of ballModifier: its name ("gravityNorth") or its number, for single
// fields and for lists (std::vector<ballModifier>). Include this header wherever a
// component declares such a field.
#pragma once

#include "engine/scene/field_codec.h"
#include "game/core/ball_modifier.h"

namespace engine {
template <>
const FieldCodec& CodecFor<game::ballModifier>();
}  // namespace engine
