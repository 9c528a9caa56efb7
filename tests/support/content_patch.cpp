/*
 * Builds each case in memory; the base file on disk is only read. ReadHostileCases parses a case
 * and its base, then Apply runs the edits in order on that one document, so a later edit can
 * address objects an earlier one added. The helpers report trouble by throwing, and
 * ReadHostileCases turns that into one error line for the case and goes on with the next.
 */
#include "support/content_patch.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace gbtest {
namespace {

using nlohmann::json;

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

// "Room/Floor" gives "Room" and "Floor"; an empty path gives no parts, which Find rejects.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string p; std::getline(in, p, '/');) parts.push_back(p);
  return parts;
}

// The object at `path` in a scene ("objects" list) or template ("object") document.
json& Find(json& doc, const std::string& path) {
  const std::vector<std::string> parts = Split(path);
  if (parts.empty()) throw std::runtime_error("empty object path");
  json* level = nullptr;
  json single = json::array();
  if (doc.contains("object")) {
    if (doc["object"].value("name", "") != parts[0]) throw std::runtime_error("no object " + path);
    level = &doc["object"];
  } else {
    // The loop runs to the end, so of several roots with the same name the last is taken; children
    // below work alike.
    for (json& o : doc["objects"])
      if (o.is_object() && o.value("name", "") == parts[0]) level = &o;
  }
  for (size_t i = 1; level && i < parts.size(); ++i) {
    json* next = nullptr;
    if (level->contains("children"))
      for (json& c : (*level)["children"])
        if (c.is_object() && c.value("name", "") == parts[i]) next = &c;
    level = next;
  }
  if (!level) throw std::runtime_error("no object " + path);
  return *level;
}

void Apply(json& doc, const json& edit) {
  json& object = Find(doc, edit.at("object").get<std::string>());
  // The kinds are tried in this order and each returns, so an edit holding both "set" and
  // "transform" does only the "set".
  if (edit.contains("set")) {
    const std::string type = edit.at("component").get<std::string>();
    for (json& c : object["components"])
      if (c.value("type", "") == type) {
        // Each value replaces the old one whole, with no merging of arrays or objects; a key not
        // there yet is added.
        for (auto it = edit["set"].begin(); it != edit["set"].end(); ++it) c[it.key()] = it.value();
        return;
      }
    throw std::runtime_error("no component " + type + " on " + edit["object"].get<std::string>());
  }
  if (edit.contains("transform")) {
    for (auto it = edit["transform"].begin(); it != edit["transform"].end(); ++it)
      object["transform"][it.key()] = it.value();
    return;
  }
  if (edit.contains("addChildren")) {
    const int count = edit.value("count", 1);
    if (edit.value("nested", false)) {
      json chain = edit["addChildren"];
      // Builds from the inside out: with count 3 the loop wraps twice, giving three levels. The
      // chain replaces a wrapper's own children, so only the innermost copy keeps those given in
      // the edit.
      for (int i = 1; i < count; ++i) {
        json outer = edit["addChildren"];
        outer["children"] = json::array({chain});
        chain = std::move(outer);
      }
      object["children"].push_back(chain);
    } else {
      for (int i = 0; i < count; ++i) {
        json child = edit["addChildren"];
        // The index keeps sibling names distinct for later paths: two copies of "Box" become "Box
        // 0" and "Box 1", and a single copy is still "Box 0".
        child["name"] = child.value("name", "Added") + " " + std::to_string(i);
        object["children"].push_back(child);
      }
    }
    return;
  }
  throw std::runtime_error("unknown edit " + edit.dump());
}

}  // namespace

std::filesystem::path HostileCaseFolder() {
  return std::filesystem::path(GRAVBALL_SOURCE_DIR) / "tests" / "hostile";
}

std::vector<HostileCase> ReadHostileCases(std::vector<std::string>& errors) {
  std::vector<std::filesystem::path> files;
  for (const auto& f : std::filesystem::directory_iterator(HostileCaseFolder()))
    if (f.path().extension() == ".json") files.push_back(f.path());
  // Directory iteration has no specified order.
  std::sort(files.begin(), files.end());
  std::vector<HostileCase> cases;
  for (const auto& file : files) {
    try {
      const json entry = ReadJson(file);
      HostileCase c;
      c.name = file.stem().string();
      c.base = entry.at("base").get<std::string>();
      c.check = entry.value("check", "");
      c.runs = entry.value("runs", "");
      if (c.check.empty() == c.runs.empty())
        throw std::runtime_error("give exactly one of \"check\" and \"runs\"");
      json doc = ReadJson(std::filesystem::path(GRAVBALL_SOURCE_DIR) / "assets" / (c.base + ".json"));
      for (const json& edit : entry.at("patch")) Apply(doc, edit);
      c.patched = doc.dump(1);
      // Reached only after every edit has applied, so a half-patched document is never returned.
      cases.push_back(std::move(c));
    } catch (const std::exception& e) {
      errors.push_back(file.filename().string() + ": " + e.what());
    }
  }
  return cases;
}

}  // namespace gbtest
