/*
 * Builds the codec that maps modifier names in scene files to their enum numbers.
 */
#include "game/core/ball_modifier_codec.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

template <>
const FieldCodec& CodecFor<game::ballModifier>() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::shared_ptr<const FieldCodec> codec = [] {
    std::vector<std::pair<std::string, int>> table;
    for (auto [name, value] :
         std::initializer_list<std::pair<const char*, game::ballModifier>>{GRAVBALL_BALL_MODIFIER_NAMES})
      table.emplace_back(name, static_cast<int>(value));
    return MakeEnumCodec(std::move(table));
  }();
  return *codec;
}

}  // namespace engine
