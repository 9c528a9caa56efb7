// The save store's serialisers, by C++ type.
//
// The registry is built on first use with every serialiser the store needs: the built-in
// value kinds (float, bool, string) and the game's two record types (UserType_LevelStats,
// UserType_GameSave). Nothing can use the store before its serialisers are registered, and
// nothing is registered later. Lookups only; the registry is never iterated.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "game/progress/save_type.h"

namespace game {

class SaveTypeRegistry {
 public:
  static const SaveTypeRegistry& Instance();

  // The serialiser of `type`, or nullptr if there is none.
  const SaveType* Find(std::type_index type) const;

 private:
  SaveTypeRegistry();
  void Register(std::unique_ptr<SaveType> type);
  std::unordered_map<std::type_index, std::unique_ptr<SaveType>> types_;
};

}  // namespace game
