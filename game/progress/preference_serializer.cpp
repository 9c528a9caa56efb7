/*
 * Carries saves to and from the engine's shared preference store as Base64 text. Saving encodes
 * the bytes and sets them under a key. Loading runs through LoadOf, which checks the key, has
 * ToArray fetch and decode the text, and has ToObjectOf rebuild the object and check its type. A
 * failure in either of the last two is thrown and ends in LoadOf as a log line, a flag and a null
 * pointer.
 */
#include "game/progress/preference_serializer.h"

#include "engine/platform/base64.h"
#include "engine/platform/preference_store.h"
#include "game/progress/zindle_debug.h"

namespace game {

const ObjectGraphFormatter& PreferenceSerializer::formatter() {
  static const ObjectGraphFormatter f;
  return f;
}

void PreferenceSerializer::Print(const std::string& line) {
  if (ZindleDebug* d = ZindleDebug::instance.Get()) d->log(line);
}

void PreferenceSerializer::Save(std::string_view prefKey, std::span<const uint8_t> saveState) {
  engine::PreferenceStore::Instance().SetString(prefKey, engine::Base64::Encode(saveState));
}

bool PreferenceSerializer::HasKey(std::string_view prefKey) {
  return engine::PreferenceStore::Instance().HasKey(prefKey);
}

std::vector<uint8_t> PreferenceSerializer::ToArray(std::string_view prefKey) {
  std::optional<std::string> text = engine::PreferenceStore::Instance().GetString(prefKey);
  if (!text) throw SaveError(SaveErrorKind::InvalidData, "no preference \"" + std::string(prefKey) + "\"");
  std::optional<std::vector<uint8_t>> bytes = engine::Base64::Decode(*text);
  if (!bytes)
    throw SaveError(SaveErrorKind::InvalidData,
                    "preference \"" + std::string(prefKey) + "\" is not Base64 text");
  return std::move(*bytes);
}

std::shared_ptr<void> PreferenceSerializer::ToObjectOf(std::type_index type,
                                                       std::span<const uint8_t> saveState) {
  ObjectGraphFormatter::Graph g = formatter().Deserialize(saveState);
  // The templates in the header cast the returned void pointer to T without a check of their own,
  // so this comparison is what makes that cast valid.
  if (g.type != type)
    throw SaveError(SaveErrorKind::KindMismatch, "the stored object graph holds another type");
  return g.root;
}

std::shared_ptr<void> PreferenceSerializer::LoadOf(std::type_index type, std::string_view prefKey,
                                                   bool* failed) {
  Print("Loading!" + std::string(48, '.'));
  // Tested first because ToArray throws for a missing key, which would set `failed`; a key that
  // was never saved must not count as a failure.
  if (!HasKey(prefKey)) {
    Print("Player Prefs does not have key!");
    return nullptr;
  }
  try {
    std::vector<uint8_t> bytes = ToArray(prefKey);
    // Logged between the two steps: an "Error: " line after this one comes from ToObjectOf, one
    // without it from ToArray.
    Print("Should Work!");
    return ToObjectOf(type, bytes);
  } catch (const std::exception& e) {
    Print(std::string("Error: ") + e.what());
    if (failed) *failed = true;
    return nullptr;
  }
}

}  // namespace game
