/*
 * Keeps the first failure to save as one text held by the engine's current run; later failures
 * leave it alone. Note builds and logs it untranslated, and ShownText swaps in the translated
 * heading at the moment of reading.
 */
#include "game/progress/save_problem.h"

#include "engine/platform/data_folder.h"
#include "engine/platform/language.h"
#include "engine/platform/log.h"
#include "engine/scene/run_value.h"

namespace game {

namespace {
engine::RunValue<std::string> g_text;
constexpr const char* kHeading = N_("Progress cannot be saved");
}  // namespace

bool SaveProblem::CheckDataFolder() {
  engine::FileResult r = engine::DataFolder::CheckWritable();
  if (!r) Note(r.error);
  return r.ok;
}

void SaveProblem::Note(const std::string& reason) {
  if (!g_text.Get().empty()) return;
  std::string folder = engine::DataFolder::Path();
  if (folder.empty()) folder = "(no data folder)";
  std::string text = std::string(kHeading) + ": " + folder + ": " + reason;
  engine::Log::Warning(text);
  g_text = std::move(text);
}

std::string SaveProblem::ShownText() {
  std::string text = Text();
  if (text.empty()) return text;
  // The noted text begins with kHeading untranslated, so cutting off that length leaves ": FOLDER:
  // REASON".
  return engine::Tr(kHeading) + text.substr(std::string_view(kHeading).size());
}

std::string SaveProblem::Text() {
  return g_text.Get();
}

}  // namespace game
