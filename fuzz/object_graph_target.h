// The body of the object-graph reader's fuzz target, shared with the test that replays
// its seed corpus. Arbitrary bytes must only ever end in SaveError; what reads must
// serialise to bytes that read back to the same serialisation. Aborts otherwise.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/progress/game_save.h"
#include "game/progress/level_stats.h"
#include "game/progress/object_graph_formatter.h"
#include "game/progress/save_error.h"

namespace gbfuzz {

// True when the bytes read as an object graph.
inline bool CheckObjectGraph(const uint8_t* data, size_t size) {
  using namespace game;
  ObjectGraphFormatter f;
  auto serialize = [&](const ObjectGraphFormatter::Graph& g) {
    if (g.type == typeid(GameSave)) return f.Serialize(*std::static_pointer_cast<GameSave>(g.root));
    if (g.type == typeid(LevelStats)) return f.Serialize(*std::static_pointer_cast<LevelStats>(g.root));
    return std::vector<uint8_t>{};
  };
  try {
    ObjectGraphFormatter::Graph g = f.Deserialize({data, size});
    if (!g.root) return true;
    std::vector<uint8_t> again = serialize(g);
    if (serialize(f.Deserialize(again)) != again) std::abort();
    return true;
  } catch (const SaveError&) {
    return false;
  }
}

}  // namespace gbfuzz
