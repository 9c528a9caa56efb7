// The save store's serialiser of GameSave. Writes, in this order: levelStats (dictionary
// of string to LevelStats, each value through UserType_LevelStats), lastOverWorld
// (string; a record whose lastOverWorld is none cannot be written).
#pragma once

#include "game/progress/save_type.h"

namespace game {

class UserType_GameSave final : public SaveType {
 public:
  UserType_GameSave();
  void Write(const void* obj, SaveWriter& writer) const override;
  std::shared_ptr<void> Read(SaveReader& reader) const override;
  void Read(SaveReader& reader, void* c) const override;
};

}  // namespace game
