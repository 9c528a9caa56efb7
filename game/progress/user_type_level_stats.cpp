/*
 * Turns a LevelStats into a run of values and back, with order as the only link between the two
 * directions. The id leads because the creating Read needs it to construct the object before the
 * filling Read can take over.
 */
#include "game/progress/user_type_level_stats.h"

#include "game/progress/level_stats.h"
#include "game/progress/save_reader.h"
#include "game/progress/save_writer.h"

namespace game {

UserType_LevelStats::UserType_LevelStats() : SaveType(typeid(LevelStats), "LevelStats") {}

void UserType_LevelStats::Write(const void* obj, SaveWriter& writer) const {
  const auto& s = *static_cast<const LevelStats*>(obj);
  writer.Write(s.id);
  writer.Write(s.bestTime);
  writer.Write(s.isUnlocked);
  writer.Write(s.levelCollectables);
}

std::shared_ptr<void> UserType_LevelStats::Read(SaveReader& reader) const {
  auto s = std::make_shared<LevelStats>(reader.Read<std::string>());
  Read(reader, s.get());
  return s;
}

void UserType_LevelStats::Read(SaveReader& reader, void* c) const {
  auto& s = *static_cast<LevelStats*>(c);
  // The id must already have been consumed by the caller, since Write puts it in front of
  // bestTime.
  s.bestTime = reader.Read<float>();
  s.isUnlocked = reader.Read<bool>();
  s.levelCollectables = reader.ReadDictionary<std::string>();
}

}  // namespace game
