#include "game/progress/save_type_registry.h"

#include <string>

#include "game/progress/save_reader.h"
#include "game/progress/save_writer.h"
#include "game/progress/user_type_game_save.h"
#include "game/progress/user_type_level_stats.h"

namespace game {

namespace {

// Serialiser of a built-in value kind. The kind names are those the store's files have
// always been written with; the kind ids in existing files are their hashes.
template <class T>
class BuiltInType final : public SaveType {
 public:
  explicit BuiltInType(const char* name) : SaveType(typeid(T), name) {}
  void Write(const void* obj, SaveWriter& writer) const override {
    writer.Write(*static_cast<const T*>(obj));
  }
  std::shared_ptr<void> Read(SaveReader& reader) const override {
    return std::make_shared<T>(reader.Read<T>());
  }
  void Read(SaveReader& reader, void* c) const override { *static_cast<T*>(c) = reader.Read<T>(); }
};

}  // namespace

const SaveTypeRegistry& SaveTypeRegistry::Instance() {
  static const SaveTypeRegistry registry;
  return registry;
}

SaveTypeRegistry::SaveTypeRegistry() {
  Register(std::make_unique<BuiltInType<float>>("System.Single"));
  Register(std::make_unique<BuiltInType<bool>>("System.Boolean"));
  Register(std::make_unique<BuiltInType<std::string>>("System.String"));
  Register(std::make_unique<UserType_LevelStats>());
  Register(std::make_unique<UserType_GameSave>());
}

void SaveTypeRegistry::Register(std::unique_ptr<SaveType> type) {
  auto key = type->type();
  types_[key] = std::move(type);
}

const SaveType* SaveTypeRegistry::Find(std::type_index type) const {
  auto it = types_.find(type);
  return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace game
