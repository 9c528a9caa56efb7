// The save store's serialiser of LevelStats. Writes, in this order: id (string), bestTime
// (float), isUnlocked (bool), levelCollectables (dictionary of string to string).
// Create-and-read reads the id, constructs LevelStats(id) and reads the rest into it;
// read-into never reads the id.
#pragma once

#include "game/progress/save_type.h"

namespace game {

class UserType_LevelStats final : public SaveType {
 public:
  UserType_LevelStats();
  void Write(const void* obj, SaveWriter& writer) const override;
  std::shared_ptr<void> Read(SaveReader& reader) const override;
  void Read(SaveReader& reader, void* c) const override;
};

}  // namespace game
