// What the parts of the scene file loader share: scene_file_set.cpp (the file set:
// sources, the build list, template plans kept once read), scene_file_check.cpp (phase
// one, a file into a checked plan), scene_file_build.cpp (phase two, a plan into objects)
// and scene_file_install.cpp (the content of one engine). Not for use outside them.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text.h"

namespace engine {

class SceneFiles;
struct ScenePlan;

namespace scene_file_internal {

// In double quotes, a long one cut to a prefix with its length (engine/base/text.h).
inline std::string Quote(std::string_view s) {
  return ShortQuote(s);
}

// A value as shown in a message: numbers and strings as written, anything else by its
// kind (printing recurses, and outside input may be nested without limit).
std::string Shown(const nlohmann::json& v);

// "templates/ball" and "ball" name the same template.
std::string TemplateNameOf(std::string_view name);

// The whole file; false when it cannot be opened or read, is not a regular file or is
// larger than kMaxInputFileBytes (engine/platform/input_file.h): then `why`, when given,
// says which ("not a regular file", "104857600 bytes, more than the 64 MiB ...").
bool ReadText(const std::filesystem::path& file, std::string& text, std::string* why = nullptr);

// Parses JSON (comments allowed). On failure `error` says where and what.
bool ParseJson(const std::string& text, nlohmann::json& out, std::string& error);

// Phase one on the text of one file, named `file` in messages. Null, with every problem
// appended, when the file cannot be loaded. Never throws for a problem of the file.
std::shared_ptr<ScenePlan> CheckFileText(SceneFiles& files, std::string file, bool isTemplate,
                                         const std::string& text, std::vector<std::string>& problems);

}  // namespace scene_file_internal
}  // namespace engine
