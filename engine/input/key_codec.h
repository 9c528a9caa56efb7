// Scene-file form of a keyboard key: its name as input scripts write it ("Space",
// "Escape", "R", "LeftArrow"; the list is in input_script.h). Include this header where a
// component declares an engine::Key field.
#pragma once

#include "engine/input/input_codes.h"
#include "engine/scene/field_codec.h"

namespace engine {
template <>
const FieldCodec& CodecFor<Key>();
}  // namespace engine
