/*
 * Turns a GameSave into a run of values and back. The calls pass no field names, so Write and the
 * filling Read must list the same members in the same order; the creating Read makes an empty
 * GameSave and hands it to the filling one.
 */
#include "game/progress/user_type_game_save.h"

#include "game/progress/game_save.h"
#include "game/progress/save_reader.h"
#include "game/progress/save_writer.h"

namespace game {

UserType_GameSave::UserType_GameSave() : SaveType(typeid(GameSave), "GameSave") {}

void UserType_GameSave::Write(const void* obj, SaveWriter& writer) const {
  const auto& s = *static_cast<const GameSave*>(obj);
  writer.Write(s.levelStats);
  writer.Write(s.lastOverWorld);
}

std::shared_ptr<void> UserType_GameSave::Read(SaveReader& reader) const {
  auto s = std::make_shared<GameSave>();
  Read(reader, s.get());
  return s;
}

void UserType_GameSave::Read(SaveReader& reader, void* c) const {
  auto& s = *static_cast<GameSave*>(c);
  s.levelStats = reader.ReadDictionary<std::shared_ptr<LevelStats>>();
  s.lastOverWorld = reader.Read<std::string>();
}

}  // namespace game
