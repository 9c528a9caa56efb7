/*
 * Turns typed values into stored bytes and back, behind the Save and Load templates, which pass a
 * type index and untyped pointers. Saving and loading both check the key, find the serialiser by
 * C++ type, and only then touch the back end. A save reads the old bytes first, because it
 * rewrites the whole file and must carry other entries across. SaveError is caught around the
 * encoding and decoding steps and becomes a result.
 */
#include "game/progress/save_store.h"

#include <vector>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/preference_store.h"
#include "game/progress/file_save_backend.h"
#include "game/progress/preference_save_backend.h"
#include "game/progress/save_error.h"
#include "game/progress/save_file.h"
#include "game/progress/save_type_registry.h"

namespace game {

namespace {
std::string Quoted(std::string_view key) {
  return "\"" + std::string(key) + "\"";
}
}  // namespace

SaveStore::SaveStore(std::unique_ptr<SaveBackend> backend) : backend_(std::move(backend)) {}

// The back end is picked at compile time. The static is built on the first call, so it does not
// depend on the order in which other statics are initialised.
SaveStore& SaveStore::Default() {
#if defined(GRAVBALL_SAVE_WEB)
  static SaveStore store(std::make_unique<PreferenceSaveBackend>(engine::PreferenceStore::Instance()));
#else
  static SaveStore store(std::make_unique<FileSaveBackend>());
#endif
  return store;
}

bool SaveStore::IsValidKey(std::string_view key) {
  return engine::DataFolder::IsPlainName(key);
}

SaveResult SaveStore::SaveErased(std::type_index type, const void* value, std::string_view key) {
  if (!IsValidKey(key))
    return SaveResult::Failure("cannot save " + Quoted(key) + ": the key is not a plain name");
  // The lookup is by exact C++ type: saving 0.9f finds the float serialiser, while 0.9 is a double
  // and is refused.
  const SaveType* t = SaveTypeRegistry::Instance().Find(type);
  if (!t) return SaveResult::Failure("cannot save " + Quoted(key) + ": no serialiser for " + type.name());

  std::vector<uint8_t> buffer;
  try {
    // Encoding comes before any access to the back end, so a value that cannot be encoded leaves
    // the stored data untouched.
    buffer = SaveFile::EncodeEntry("", *t, value);
  } catch (const SaveError& e) {
    return SaveResult::Failure("cannot save " + Quoted(key) + ": " + e.what());
  }

  // Keep the old file's entries with other tags, unchanged and in their order.
  std::vector<uint8_t> old;
  std::string error;
  switch (backend_->Read(key, old, error)) {
    // With no old file, the buffer holds just the new entry.
    case SaveBackend::ReadStatus::Missing:
      break;
    case SaveBackend::ReadStatus::Failed:
      // What cannot be read cannot be kept: leave it rather than write over it.
      return SaveResult::Failure("cannot save " + Quoted(key) + ": the stored data cannot be read: " + error);
    case SaveBackend::ReadStatus::Ok:
      try {
        // ListEntries parses the whole list before the loop copies anything, so when it throws,
        // the buffer still holds only the new entry. Each copy runs from the entry's mark to its
        // end, without decoding the value.
        for (const SaveFile::Entry& e : SaveFile::ListEntries(old))
          if (!e.tag.empty()) buffer.insert(buffer.end(), old.begin() + e.begin, old.begin() + e.end);
      } catch (const SaveError& e) {
        // The old file is not a list of entries: keep it under another name, then write.
        std::string aside;
        // The move has to succeed before the write below, which would otherwise replace the only
        // copy of the old bytes.
        SaveResult moved = backend_->MoveAside(key, &aside);
        if (!moved)
          return SaveResult::Failure("cannot save " + Quoted(key) + ": the stored data is invalid (" +
                                     e.what() + ") and cannot be moved aside: " + moved.error);
        engine::Log::Info("Save store: " + Quoted(key) + " held invalid data (" + e.what() + "); kept as " +
                          aside);
      }
      break;
  }
  SaveResult r = backend_->Write(key, buffer);
  // A failed write is marked as a storage failure, and Settings::Store passes those on to
  // SaveProblem. The refusals above are plain failures and do not reach the player's notice that
  // way.
  if (!r) return SaveResult::StorageFailure("cannot save " + Quoted(key) + ": " + r.error);
  return r;
}

SaveStore::ErasedLoad SaveStore::LoadErased(std::type_index type, std::string_view key) {
  ErasedLoad out;
  if (!IsValidKey(key)) {
    out.status = LoadStatus::Refused;
    out.error = "cannot load " + Quoted(key) + ": the key is not a plain name";
    return out;
  }
  const SaveType* t = SaveTypeRegistry::Instance().Find(type);
  if (!t) {
    out.status = LoadStatus::Refused;
    out.error = "cannot load " + Quoted(key) + ": no serialiser for " + type.name();
    return out;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  switch (backend_->Read(key, bytes, error)) {
    case SaveBackend::ReadStatus::Missing:
      out.status = LoadStatus::Missing;
      out.error = "nothing is stored under " + Quoted(key);
      return out;
    case SaveBackend::ReadStatus::Failed:
      out.status = LoadStatus::Unreadable;
      out.error = "cannot load " + Quoted(key) + ": " + error;
      return out;
    case SaveBackend::ReadStatus::Ok:
      break;
  }
  try {
    // The search stops at the first match, so damage behind that entry does not prevent a load,
    // although a save would find the same file invalid.
    std::optional<SaveFile::Entry> entry = SaveFile::FindEntry(bytes, "");
    // A file with an empty list raises no SaveError, so it needs its own check.
    if (!entry) {
      out.status = LoadStatus::Unreadable;
      out.error = "cannot load " + Quoted(key) + ": it holds no entry";
      return out;
    }
    // DecodeEntry compares kind ids, so asking for a bool where a float is stored ends in the
    // catch below as Unreadable. The value is still null then, as the assignment never happened.
    out.value = SaveFile::DecodeEntry(bytes, *entry, *t);
    out.status = LoadStatus::Loaded;
  } catch (const SaveError& e) {
    out.status = LoadStatus::Unreadable;
    out.error = "cannot load " + Quoted(key) + " as " + t->name() + ": " + e.what();
  }
  return out;
}

bool SaveStore::Exists(std::string_view key) {
  // An invalid key simply counts as absent here, whereas LoadErased reports it as Refused.
  return IsValidKey(key) && backend_->Exists(key);
}

SaveResult SaveStore::Delete(std::string_view key) {
  if (!IsValidKey(key))
    return SaveResult::Failure("cannot delete " + Quoted(key) + ": the key is not a plain name");
  return backend_->Remove(key);
}

SaveResult SaveStore::SetAside(std::string_view key, std::string* newKey) {
  if (!IsValidKey(key))
    return SaveResult::Failure("cannot move " + Quoted(key) + " aside: the key is not a plain name");
  return backend_->MoveAside(key, newKey);
}

}  // namespace game
