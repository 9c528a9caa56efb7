// A JSON document as it is written, comments and layout included, so that a file read
// and written back unchanged gives the same bytes, and an edit changes only the text of
// the values it touches.
//
// Scene files are written by hand: comments explain the level, and the layout groups
// what belongs together. The editor edits this tree, never a reformatted copy, so an
// author's comments and line breaks survive every save. New values are written in the
// project's compact form ({"key": value, ...} on one line, numbers in their shortest form
// that reads back as the same float).
//
// The grammar is JSON plus // and /* */ comments (as the scene loader reads it). Every
// node keeps the text around it ("trivia": spaces, line breaks, comments), so writing is
// concatenation. Not thread-safe; plain values, copyable.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class JsonKind { null, boolean, number, string, array, object };

struct JsonNode {
  JsonKind kind = JsonKind::null;
  // A scalar's source text ("1.50", "\"Floor\"", "true").
  std::string raw;
  // As a member of an object: its key (decoded) and the key's source text.
  std::string key;
  std::string keyRaw;
  // Trivia: before the member's key (or the element), between key and ':', between ':'
  // and the value, and after the value up to the next ',' or the closing bracket.
  std::string lead, keyGap, colonGap, trail;
  // A container's members or elements, in file order.
  std::vector<JsonNode> items;
  // The trivia inside an empty container ("[ ]": " ").
  std::string inner;

  bool isContainer() const { return kind == JsonKind::array || kind == JsonKind::object; }
  // The member named `name` of an object, or null.
  JsonNode* Find(std::string_view name);
  const JsonNode* Find(std::string_view name) const;
  int IndexOf(std::string_view name) const;
};

// A whole file: the root value and the text before and after it.
struct JsonText {
  JsonNode root;
  std::string before, after;
};

// Parses `text`. On failure returns false with `error` as "line L, column C: what".
bool ParseJsonText(std::string_view text, JsonText& out, std::string& error);
// The text of a document or of one value (a value without its own lead and trail).
std::string WriteJsonText(const JsonText& doc);
std::string WriteJsonValue(const JsonNode& node);

// The value as JSON (objects keep their first member of a repeated key, as the loader).
nlohmann::json ToJson(const JsonNode& node);
// A new node holding `value` in the compact form (an object's members in the sorted order
// nlohmann::json keeps them in; build objects with SetMember for another order).
JsonNode FromJson(const nlohmann::json& value);
// The shortest text of a number that reads back as the same float ("0.25", "-3", "1e-05").
std::string FormatNumber(double value);

// Edits that keep the layout of the container: a new member or element takes the
// indentation of its siblings (never their comments), a removed one takes its own
// comments with it.
//
// Sets member `key` of object `obj` to `value`: an existing member keeps its place and
// its trivia (and its text, when the value is the same); a new one goes before the first
// member whose key comes after it in `order` (keys not in `order` count as last), or at
// the end. Returns the member.
JsonNode& SetMember(JsonNode& obj, const std::string& key, JsonNode value,
                    const std::vector<std::string>& order = {});
// Removes member `key`; false when there is none.
bool RemoveMember(JsonNode& obj, std::string_view key);
// Inserts `value` into array `arr` at `index` (clamped to the end). Returns the element.
JsonNode& InsertElement(JsonNode& arr, size_t index, JsonNode value);
// Removes element `index` of `arr`; false when out of range.
bool RemoveElement(JsonNode& arr, size_t index);
// Replaces a node's value by `value`, keeping its trivia and key, and its text when the
// value reads the same.
void ReplaceValue(JsonNode& node, JsonNode value);

}  // namespace editor
