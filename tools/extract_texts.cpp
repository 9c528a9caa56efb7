// Writes the texts of the scene and template files that the game shows to the player
// (the "text" of Text and TextRenderer components, the "levelName" of LevelSettings) as
// a gettext template (.pot) on stdout, each with the files it comes from, so that they
// go into the message catalogue beside the texts of the code (xgettext).
//
//   extract_texts ASSETS_DIR
//
// Left out: empty texts and texts that are only placeholders the code fills in or names
// that stay as they are (no two lower-case letters in a row: "00:00:00", "0/0", "G-1").
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool Shown(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] >= 'a' && s[i] <= 'z' && s[i + 1] >= 'a' && s[i + 1] <= 'z') return true;
  return false;
}

void Walk(const nlohmann::json& j, const std::string& file,
          std::map<std::string, std::set<std::string>>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if ((it.key() == "text" || it.key() == "levelName") && it->is_string()) {
        const std::string s = it->get<std::string>();
        if (Shown(s)) out[s].insert(file);
      } else {
        Walk(*it, file, out);
      }
    }
  } else if (j.is_array()) {
    for (const auto& e : j) Walk(e, file, out);
  }
}

// A C string literal for the .pot file, split after each "\n" as gettext's tools do.
std::string PoString(const std::string& s) {
  std::string body;
  std::vector<std::string> pieces(1);
  for (char c : s) {
    switch (c) {
      case '"':
        pieces.back() += "\\\"";
        break;
      case '\\':
        pieces.back() += "\\\\";
        break;
      case '\t':
        pieces.back() += "\\t";
        break;
      case '\n':
        pieces.back() += "\\n";
        pieces.emplace_back();
        break;
      default:
        pieces.back() += c;
    }
  }
  if (pieces.back().empty() && pieces.size() > 1) pieces.pop_back();
  if (pieces.size() == 1) return "\"" + pieces[0] + "\"";
  std::string r = "\"\"";
  for (const auto& p : pieces) r += "\n\"" + p + "\"";
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: extract_texts ASSETS_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::vector<std::filesystem::path> files;
  for (const char* sub : {"scenes", "templates"})
    for (const auto& e : std::filesystem::directory_iterator(root / sub))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::map<std::string, std::set<std::string>> texts;
  for (const auto& path : files) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false, /*ignore_comments=*/true);
    if (j.is_discarded()) {
      std::fprintf(stderr, "extract_texts: %s is not JSON\n", path.string().c_str());
      return 1;
    }
    Walk(j, "assets/" + std::filesystem::relative(path, root).generic_string(), texts);
  }
  std::cout << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const auto& [text, where] : texts) {
    std::cout << "\n#:";
    for (const auto& f : where) std::cout << " " << f;
    std::cout << "\nmsgid " << PoString(text) << "\nmsgstr \"\"\n";
  }
  return 0;
}
