// The object-graph serialiser of the tvOS save path: turns a GameSave or a LevelStats,
// with everything it holds, into bytes and back. No other component reads these bytes.
//
// Layout: "GBOG", a version byte, then the root object. An object is a type byte (0 none,
// 1 GameSave, 2 LevelStats) and its fields in declaration order. Strings that may be none
// carry a presence byte; strings are LEB128 byte counts and UTF-8; dictionaries are a
// 32-bit count and their entries in enumeration order. Reading checks every length and
// count against the bytes left and throws SaveError on anything else. A level entry that
// is none is dropped on reading, so a record read back never holds a null LevelStats.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

namespace game {

class GameSave;
class LevelStats;

class ObjectGraphFormatter {
 public:
  struct Graph {
    std::type_index type = typeid(void);  // of the root object
    std::shared_ptr<void> root;
  };

  std::vector<uint8_t> Serialize(const GameSave& root) const;
  std::vector<uint8_t> Serialize(const LevelStats& root) const;
  // Throws SaveError for bytes that are not a serialised graph.
  Graph Deserialize(std::span<const uint8_t> bytes) const;
};

}  // namespace game
