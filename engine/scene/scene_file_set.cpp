// The file set: in-memory sources and the content folder, the build list, and the
// template plans kept once read.
#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/platform/input_file.h"
#include "engine/platform/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_file_internal.h"
#include "engine/scene/scene_plan.h"

namespace engine {

using nlohmann::json;

namespace scene_file_internal {

std::string Shown(const json& v) {
  if (v.is_string()) return Quote(v.get_ref<const std::string&>());
  return v.is_number() || v.is_boolean() ? v.dump() : std::string(JsonKindName(v));
}

std::string TemplateNameOf(std::string_view name) {
  constexpr std::string_view kPrefix = "templates/";
  // substr clamps to the end of a short name, so the comparison needs no length check. Only one
  // prefix comes off: "templates/templates/ball" becomes "templates/ball", which
  // IsPlainContentName then refuses for its slash.
  if (name.substr(0, kPrefix.size()) == kPrefix) name.remove_prefix(kPrefix.size());
  return std::string(name);
}

bool ReadText(const std::filesystem::path& file, std::string& text, std::string* why) {
  const std::string path = file.string();
  std::string error;
  const InputFileStatus status = ReadInputFile(path, text, error);
  // Only a refused file writes `why`. After any other failure the text the caller put there
  // beforehand stands, so callers fill it with a default before the call.
  if (status == InputFileStatus::Ok) return true;
  // The message names the path itself; callers name the file their own way, and say
  // themselves what a missing one means.
  if (why && status == InputFileStatus::Refused)
    *why = error.rfind(path + ": ", 0) == 0 ? error.substr(path.size() + 2) : error;
  return false;
}

bool ParseJson(const std::string& text, json& out, std::string& error) {
  try {
    // A syntax error throws before the assignment, so `out` keeps its old value on failure.
    out = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    return true;
  } catch (const json::parse_error& e) {
    // Count lines and columns ourselves: the library's message varies between versions.
    size_t at = e.byte > 0 ? std::min<size_t>(e.byte - 1, text.size()) : 0;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // Skips the library's own position, which ends at the first ": " after the word "column". If
    // that word is absent, the inner find yields npos, the outer one does too, and the whole
    // message is kept.
    size_t colon = what.find(": ", what.find("column"));
    std::string detail = colon != std::string::npos ? what.substr(colon + 2) : what;
    // The library repeats the token it stopped at, however long: keep a prefix of it.
    const std::string lead = "last read: '";
    if (size_t p = detail.find(lead); p != std::string::npos && detail.size() - p > kMaxQuotedBytes) {
      std::string token = detail.substr(p + lead.size());
      // ShortQuote puts its own quotes around the token, so the library's closing one is dropped
      // when it ends the message.
      if (!token.empty() && token.back() == '\'') token.pop_back();
      detail = detail.substr(0, p) + "last read: " + ShortQuote(token);
    }
    error = "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + detail;
    return false;
  }
}

}  // namespace scene_file_internal

using scene_file_internal::ParseJson;
using scene_file_internal::Quote;
using scene_file_internal::ReadText;
using scene_file_internal::Shown;
using scene_file_internal::TemplateNameOf;

// Names that pass are joined into paths below the content folder, so separators, a leading dot and
// ".." anywhere are refused. "Level 1-b" passes; "a/b", ".x" and "a..b" do not. The explicit ASCII
// ranges keep the result independent of the locale.
bool IsPlainContentName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name.front() == '.' || name.front() == ' ') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

SceneFiles::SceneFiles(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}
SceneFiles::~SceneFiles() = default;

// Gives the label used for the scene in messages. A scene held in memory, or any scene when there
// is no content folder, gets the short relative form because no file on disk stands behind it.
std::string SceneFiles::ScenePath(const std::string& name) const {
  if (sceneSources_.count(name) || root_.empty()) return "scenes/" + name + ".json";
  return (root_ / "scenes" / (name + ".json")).generic_string();
}

std::string SceneFiles::TemplatePath(const std::string& name) const {
  if (templateSources_.count(name) || root_.empty()) return "templates/" + name + ".json";
  return (root_ / "templates" / (name + ".json")).generic_string();
}

// In-memory text hides a file of the same name. A false return has two meanings, told apart by
// `missing`: true when there is no such source, false when the file exists but could not be read,
// and only then can `why` be filled.
bool SceneFiles::ReadSource(bool isTemplate, const std::string& name, std::string& text, bool& missing,
                            std::string* why) const {
  const auto& sources = isTemplate ? templateSources_ : sceneSources_;
  missing = false;
  if (auto it = sources.find(name); it != sources.end()) {
    text = it->second;
    return true;
  }
  // Assumed until a regular file is found, so both early returns below report a missing source.
  missing = true;
  if (root_.empty() || !IsPlainContentName(name)) return false;
  std::filesystem::path file = root_ / (isTemplate ? "templates" : "scenes") / (name + ".json");
  std::error_code ec;
  // The error_code overload does not throw on a failed lookup; such a path counts as missing.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  missing = false;
  return ReadText(file, text, why);
}

bool SceneFiles::AddSceneSource(const std::string& name, std::string jsonText) {
  if (!IsPlainContentName(name)) {
    Log::Error("Scene source name " + Quote(name) + " is not a plain name; not added");
    return false;
  }
  // Replacing the text of a known scene keeps its first place in the order, which ReadBuildList
  // follows.
  if (!sceneSources_.count(name)) sceneSourceOrder_.push_back(name);
  sceneSources_[name] = std::move(jsonText);
  // The cached name set may now be out of date; OnBuildList builds it again when next asked.
  buildSet_.reset();
  return true;
}

void SceneFiles::RemoveSceneSource(const std::string& name) {
  if (!sceneSources_.erase(name)) return;
  sceneSourceOrder_.erase(std::remove(sceneSourceOrder_.begin(), sceneSourceOrder_.end(), name),
                          sceneSourceOrder_.end());
  buildSet_.reset();
}

bool SceneFiles::AddTemplateSource(const std::string& name, std::string jsonText) {
  std::string plain = TemplateNameOf(name);
  if (!IsPlainContentName(plain)) {
    Log::Error("Template source name " + Quote(name) + " is not a plain name; not added");
    return false;
  }
  templateSources_[plain] = std::move(jsonText);
  // Drops all kept plans, not just this one, along with remembered failures. References obtained
  // from Template end here, while a plan held through a shared_ptr lives on.
  templates_.clear();
  return true;
}

// Collects what is usable and reports the rest: a bad entry costs only itself. With A, B, A in the
// index file and B, C added in memory, the result is A, B, C plus one problem for the repeated A.
std::vector<std::string> SceneFiles::ReadBuildList(std::vector<std::string>& problems) const {
  std::vector<std::string> names;
  std::unordered_set<std::string> listed;
  if (!root_.empty()) {
    std::string file = (root_ / "scenes" / "index.json").generic_string();
    std::string text;
    json doc;
    std::string error;
    std::string why = "cannot read the build list";
    if (!ReadText(root_ / "scenes" / "index.json", text, &why)) {
      problems.push_back(file + ": " + why);
    } else if (!ParseJson(text, doc, error)) {
      problems.push_back(file + ": " + error);
    } else if (!doc.is_object() || !doc.contains("format") || doc["format"] != kSceneFormatVersion) {
      problems.push_back(file + ": expected {\"format\": " + std::to_string(kSceneFormatVersion) +
                         ", \"scenes\": [names]}");
    } else {
      // An unknown key is reported, yet the scenes are still read.
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "scenes")
          problems.push_back(file + ": unknown key " + Quote(it.key()));
      // An absent key becomes a null value and so falls into the "expected a list" message below.
      // The conditional yields a temporary, which the const reference keeps alive.
      const json& list = doc.contains("scenes") ? doc["scenes"] : json();
      if (!list.is_array()) {
        problems.push_back(file + ": \"scenes\": expected a list of scene names, got " + JsonKindName(list));
      } else {
        for (size_t i = 0; i < list.size(); ++i) {
          std::string where = file + ": scenes[" + std::to_string(i) + "]: ";
          if (!list[i].is_string() || !IsPlainContentName(list[i].get<std::string>())) {
            problems.push_back(where + Shown(list[i]) + " is not a plain scene name");
            continue;
          }
          std::string n = list[i].get<std::string>();
          if (!listed.insert(n).second) {
            problems.push_back(where + Quote(n) + " is listed twice");
            continue;
          }
          names.push_back(n);
        }
      }
    }
  }
  // In-memory scenes follow those of the index file. One that is also listed there keeps its place
  // in the file and is not a problem.
  for (const std::string& n : sceneSourceOrder_)
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  return names;
}

// Covers names as well as texts, so a rename changes the input too. Scenes are hashed in the order
// given, so callers must pass the same order to compare results; templates come sorted from
// TemplateNames, whatever order the directory yields.
uint64_t SceneFiles::ContentHash(const std::vector<std::string>& scenes) const {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xffu) * 1099511628211ull;  // ends every part, so "ab"+"c" != "a"+"bc"
  };
  auto addSource = [&](bool isTemplate, const std::string& name) {
    std::string text;
    bool missing = false;
    add(name);
    // The marker keeps a missing source distinct from an empty one. A file that exists but cannot
    // be read hashes the same as a missing one.
    add(ReadSource(isTemplate, name, text, missing) ? std::string_view(text)
                                                    : std::string_view("\x01missing"));
  };
  for (const std::string& scene : scenes) addSource(false, scene);
  for (const std::string& name : TemplateNames()) addSource(true, name);
  return h;
}

// Builds the set on first use and answers from it afterwards. AddSceneSource and RemoveSceneSource
// reset it; while it exists, the index file is not read again here.
bool SceneFiles::OnBuildList(const std::string& name) const {
  if (!buildSet_) {
    std::vector<std::string> ignored;  // reported by whoever checks the list itself
    std::vector<std::string> names = ReadBuildList(ignored);
    buildSet_.emplace(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
  }
  return buildSet_->count(name) > 0;
}

std::vector<std::string> SceneFiles::TemplateNames() const {
  std::vector<std::string> names;
  for (const auto& [n, text] : templateSources_) names.push_back(n);
  // With the error_code forms, an absent templates folder simply ends the loop before its first
  // pass. A failed is_regular_file skips just that entry, since a successful increment clears `ec`
  // again.
  std::error_code ec;
  if (!root_.empty())
    for (std::filesystem::directory_iterator it(root_ / "templates", ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::filesystem::path& p = it->path();
      if (p.extension() == ".json" && it->is_regular_file(ec) && IsPlainContentName(p.stem().string()))
        names.push_back(p.stem().string());
    }
  // unique removes only neighbours, so the sort must come first. A template present both in memory
  // and on disk is then listed once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Reads and checks a template at most once until AddTemplateSource clears the store. Failures are
// kept as well: a missing or broken template is remembered with its problems and not tried again.
const SceneFiles::TemplateEntry& SceneFiles::Template(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  TemplateEntry e;
  std::string text;
  std::string why = "cannot read the file";
  if (!ReadSource(true, name, text, e.missing, &why)) {
    if (!e.missing) e.problems.push_back(TemplatePath(name) + ": " + why);
  } else {
    // The stack holds the templates whose check is under way, innermost last. CheckFileText
    // receives this object, so the name has to be on the stack before the call and off it
    // afterwards.
    loadingTemplates_.push_back(name);
    e.plan = scene_file_internal::CheckFileText(*this, TemplatePath(name), true, text, e.problems);
    loadingTemplates_.pop_back();
    // A plan without nodes is turned into null, so whoever uses a non-null template plan can rely
    // on at least one node.
    if (e.plan && e.plan->nodes.empty()) e.plan = nullptr;
  }
  // Stored only once the check is done, through a fresh lookup rather than a position kept from
  // before it, as the check may have added other templates meanwhile.
  return templates_[name] = std::move(e);
}

// Unlike templates, scenes are not kept: each call reads and checks the source again. Problems are
// appended, so messages already in the list stay.
std::shared_ptr<const ScenePlan> SceneFiles::CheckScene(const std::string& name,
                                                        std::vector<std::string>& problems) {
  if (!IsPlainContentName(name)) {
    problems.push_back("scene name " + Quote(name) + " is not a plain name");
    return nullptr;
  }
  std::string text;
  bool missing = false;
  std::string why = "cannot read the file";
  if (!ReadSource(false, name, text, missing, &why)) {
    problems.push_back(ScenePath(name) + ": " + (missing ? std::string("no such scene file") : why));
    return nullptr;
  }
  return scene_file_internal::CheckFileText(*this, ScenePath(name), false, text, problems);
}

std::shared_ptr<const ScenePlan> SceneFiles::CheckTemplate(const std::string& name,
                                                           std::vector<std::string>& problems) {
  std::string plain = TemplateNameOf(name);
  if (!IsPlainContentName(plain)) {
    problems.push_back("template name " + Quote(name) + " is not a plain name");
    return nullptr;
  }
  try {
    const TemplateEntry& e = Template(plain);
    // An entry for a missing template carries no problems of its own, so the message is made here.
    // Its plan is null, which is what the caller then gets.
    if (e.missing) problems.push_back("no template " + Quote(plain) + " (" + TemplatePath(plain) + ")");
    // Copied rather than moved, so a later call for the same template reports the same problems
    // again.
    problems.insert(problems.end(), e.problems.begin(), e.problems.end());
    return e.plan;
  } catch (const std::exception& ex) {
    // An exception from reading or checking becomes one more problem and a null result, so callers
    // handle it like any other broken template.
    problems.push_back(TemplatePath(plain) + ": could not be read: " + ex.what());
    return nullptr;
  }
}

}  // namespace engine
