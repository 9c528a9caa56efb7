/*
 * Parses JSON with comments into a tree that keeps the source text of every scalar, key and gap,
 * and writes that tree back by joining the pieces. Parser fills the nodes and Write mirrors it, so
 * a piece stored by one must be emitted by the other or files would change on saving. Edits go
 * through SetMember, InsertElement, RemoveElement and ReplaceValue, which adjust only the gaps
 * next to the change. FromJson builds new nodes with the same edit functions, which is how they
 * get their compact layout.
 */
#include "editor/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace editor {

namespace {

// Deeper documents are refused rather than walked: files are outside input.
constexpr int kMaxDepth = 200;

// Recursive descent with pos_ as the cursor. A non-empty failed_ means parsing has failed; since
// Trivia returns text and not a result, its failure is noticed by the next check of failed_.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  bool Document(JsonText& out, std::string& error) {
    out.before = Trivia();
    if (!Value(out.root, 0)) return Fail(error);
    out.after = Trivia();
    if (failed_.empty() && pos_ < s_.size()) failed_ = "unexpected text after the document";
    if (!failed_.empty()) return Fail(error);
    return true;
  }

 private:
  bool Fail(std::string& error) {
    if (failed_.empty()) failed_ = "syntax error";
    size_t line = 1, column = 1;
    for (size_t i = 0; i < pos_ && i < s_.size(); ++i) {
      if (s_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + failed_;
    return false;
  }
  bool Error(const char* what) {
    // The first message wins. An open comment inside an object moves the cursor to the end, and
    // the "unterminated object" that follows must not hide the real cause.
    if (failed_.empty()) failed_ = what;
    return false;
  }

  std::string Trivia() {
    size_t start = pos_;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        size_t end = s_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
          failed_ = "unterminated comment";
          pos_ = s_.size();
          break;
        }
        pos_ = end + 2;
      } else {
        break;
      }
    }
    return std::string(s_.substr(start, pos_ - start));
  }

  bool Value(JsonNode& n, int depth) {
    if (!failed_.empty()) return false;
    if (depth > kMaxDepth) return Error("nested too deeply");
    if (pos_ >= s_.size()) return Error("unexpected end of text, expected a value");
    char c = s_[pos_];
    if (c == '{' || c == '[') return Container(n, c == '{', depth);
    if (c == '"') {
      n.kind = JsonKind::string;
      return String(n.raw);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      n.kind = JsonKind::number;
      size_t start = pos_;
      while (pos_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[pos_]) != std::string_view::npos)
        ++pos_;
      n.raw = std::string(s_.substr(start, pos_ - start));
      double d = 0;
      // Two checks are needed: from_chars must use up the whole run and rejects numbers out of
      // range, while accept rejects forms JSON does not allow, such as "01" or "1.". Resetting
      // pos_ makes the error point at the number's start.
      auto [end, ec] = std::from_chars(n.raw.data(), n.raw.data() + n.raw.size(), d);
      if (ec != std::errc() || end != n.raw.data() + n.raw.size()) {
        pos_ = start;
        return Error("malformed number");
      }
      if (!nlohmann::json::accept(n.raw)) {
        pos_ = start;
        return Error("malformed number");
      }
      return true;
    }
    for (auto [word, kind] : {std::pair{"true", JsonKind::boolean}, std::pair{"false", JsonKind::boolean},
                              std::pair{"null", JsonKind::null}}) {
      std::string_view w(word);
      // Only the prefix is compared. In "truex" the word is taken, and the x then fails in the
      // caller as unexpected text or a missing comma.
      if (s_.substr(pos_, w.size()) == w) {
        n.kind = kind;
        n.raw = std::string(w);
        pos_ += w.size();
        return true;
      }
    }
    return Error("expected a value");
  }

  bool String(std::string& raw) {
    size_t start = pos_++;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      // Skips the escaped character too, so \" does not end the string.
      if (s_[pos_] == '\\') ++pos_;
      if (pos_ < s_.size() && s_[pos_] == '\n') return Error("line break in a string");
      ++pos_;
    }
    if (pos_ >= s_.size()) {
      pos_ = start;
      return Error("unterminated string");
    }
    ++pos_;
    raw = std::string(s_.substr(start, pos_ - start));
    // Checks escapes and encoding now, because ToJson later parses the raw text again and would
    // throw on a bad one.
    if (!nlohmann::json::accept(raw)) {
      pos_ = start;
      return Error("malformed string");
    }
    return true;
  }

  bool Container(JsonNode& n, bool object, int depth) {
    n.kind = object ? JsonKind::object : JsonKind::array;
    const char close = object ? '}' : ']';
    ++pos_;
    std::string lead = Trivia();
    // Text inside an empty container has no item to belong to, so it goes to inner; otherwise it
    // becomes the first item's lead.
    if (pos_ < s_.size() && s_[pos_] == close) {
      n.inner = lead;
      ++pos_;
      return true;
    }
    for (;;) {
      if (!failed_.empty()) return false;
      JsonNode item;
      item.lead = std::move(lead);
      if (object) {
        if (pos_ >= s_.size() || s_[pos_] != '"') return Error("expected a key in quotes");
        if (!String(item.keyRaw)) return false;
        item.key = nlohmann::json::parse(item.keyRaw).get<std::string>();
        item.keyGap = Trivia();
        if (pos_ >= s_.size() || s_[pos_] != ':') return Error("expected ':' after the key");
        ++pos_;
        item.colonGap = Trivia();
      }
      if (!Value(item, depth + 1)) return false;
      item.trail = Trivia();
      n.items.push_back(std::move(item));
      if (pos_ >= s_.size()) return Error(object ? "unterminated object" : "unterminated list");
      if (s_[pos_] == close) {
        ++pos_;
        return true;
      }
      if (s_[pos_] != ',') return Error(object ? "expected ',' or '}'" : "expected ',' or ']'");
      ++pos_;
      // After a comma the loop expects another item, so a trailing comma as in [1,] is an error.
      lead = Trivia();
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
  std::string failed_;
};

void Write(const JsonNode& n, std::string& out) {
  if (!n.isContainer()) {
    out += n.raw;
    return;
  }
  const bool object = n.kind == JsonKind::object;
  out += object ? '{' : '[';
  if (n.items.empty()) out += n.inner;
  for (size_t i = 0; i < n.items.size(); ++i) {
    const JsonNode& item = n.items[i];
    if (i) out += ',';
    out += item.lead;
    if (object) {
      out += item.keyRaw;
      out += item.keyGap;
      out += ':';
      out += item.colonGap;
    }
    Write(item, out);
    out += item.trail;
  }
  out += object ? '}' : ']';
}

// The indentation of a sibling's lead without its comments: "\n" and the spaces of its
// last line, or one space for members on one line.
std::string IndentOf(const std::string& lead) {
  size_t nl = lead.rfind('\n');
  // With no line break, a lead that is empty or holds a comment becomes one space. With one, "\n
  // // note\n  " gives "\n  ".
  if (nl == std::string::npos) return lead.find('/') == std::string::npos && !lead.empty() ? lead : " ";
  return "\n" + lead.substr(nl + 1);
}

// The position of `key` in `order`, or past its end.
size_t Rank(const std::vector<std::string>& order, const std::string& key) {
  return static_cast<size_t>(std::find(order.begin(), order.end(), key) - order.begin());
}

bool SameValue(const JsonNode& a, const JsonNode& b) {
  if (a.kind != b.kind) return false;
  // Equal text settles it for scalars. Otherwise the values are compared, so "1.50" equals "1.5"
  // and the order of an object's members does not matter.
  if (a.raw == b.raw && !a.isContainer()) return true;
  return ToJson(a) == ToJson(b);
}

}  // namespace

// The pointer goes into items, so adding or removing members may leave it dangling. Of repeated
// keys the first is found.
JsonNode* JsonNode::Find(std::string_view name) {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &items[i];
}
const JsonNode* JsonNode::Find(std::string_view name) const {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &items[i];
}
int JsonNode::IndexOf(std::string_view name) const {
  if (kind != JsonKind::object) return -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].key == name) return static_cast<int>(i);
  return -1;
}

bool ParseJsonText(std::string_view text, JsonText& out, std::string& error) {
  // A failed parse can leave a partial tree here, so callers that must keep their old document
  // parse into a local one first.
  out = JsonText{};
  Parser p(text);
  return p.Document(out, error);
}

std::string WriteJsonText(const JsonText& doc) {
  std::string out = doc.before;
  Write(doc.root, out);
  out += doc.after;
  return out;
}

std::string WriteJsonValue(const JsonNode& node) {
  std::string out;
  Write(node, out);
  return out;
}

nlohmann::json ToJson(const JsonNode& n) {
  switch (n.kind) {
    case JsonKind::object: {
      nlohmann::json o = nlohmann::json::object();
      for (const JsonNode& m : n.items)
        if (!o.contains(m.key)) o[m.key] = ToJson(m);
      return o;
    }
    case JsonKind::array: {
      nlohmann::json a = nlohmann::json::array();
      for (const JsonNode& e : n.items) a.push_back(ToJson(e));
      return a;
    }
    default:
      // Needs raw to be valid JSON; a default-built node has an empty raw, on which parse throws.
      return nlohmann::json::parse(n.raw);
  }
}

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return "0";
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return std::string(buf) == "-0" ? "0" : buf;
  }
  const float f = static_cast<float>(value);
  char buf[48];
  // Tries more digits until the text reads back as the same float: 0.25 first gives "0.2", which
  // differs, then "0.25". Nine digits are enough for any finite float.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

JsonNode FromJson(const nlohmann::json& value) {
  JsonNode n;
  if (value.is_object()) {
    n.kind = JsonKind::object;
    for (auto it = value.begin(); it != value.end(); ++it) SetMember(n, it.key(), FromJson(it.value()));
  } else if (value.is_array()) {
    n.kind = JsonKind::array;
    for (const auto& e : value) InsertElement(n, n.items.size(), FromJson(e));
  } else if (value.is_number_float()) {
    n.kind = JsonKind::number;
    n.raw = FormatNumber(value.get<double>());
  } else {
    n.kind = value.is_null()      ? JsonKind::null
             : value.is_boolean() ? JsonKind::boolean
             : value.is_string()  ? JsonKind::string
                                  : JsonKind::number;
    n.raw = value.dump();
  }
  return n;
}

void ReplaceValue(JsonNode& node, JsonNode value) {
  if (SameValue(node, value)) return;
  node.kind = value.kind;
  node.raw = std::move(value.raw);
  node.items = std::move(value.items);
  node.inner = std::move(value.inner);
}

JsonNode& SetMember(JsonNode& obj, const std::string& key, JsonNode value,
                    const std::vector<std::string>& order) {
  if (JsonNode* existing = obj.Find(key)) {
    ReplaceValue(*existing, std::move(value));
    return *existing;
  }
  value.key = key;
  value.keyRaw = nlohmann::json(key).dump();
  value.keyGap.clear();
  value.colonGap = " ";
  size_t at = obj.items.size();
  // With the scene object order, a new "tag" (rank 3) put into an object with "name" (1) and
  // "transform" (5) lands before "transform". An empty order gives rank 0, which is not below its
  // size 0, so the member goes at the end.
  const size_t rank = Rank(order, key);
  if (rank < order.size())
    for (size_t i = 0; i < obj.items.size(); ++i)
      if (Rank(order, obj.items[i].key) > rank) {
        at = i;
        break;
      }
  return InsertElement(obj, at, std::move(value));
}

bool RemoveMember(JsonNode& obj, std::string_view key) {
  int i = obj.IndexOf(key);
  return i >= 0 && RemoveElement(obj, static_cast<size_t>(i));
}

JsonNode& InsertElement(JsonNode& arr, size_t index, JsonNode value) {
  auto& items = arr.items;
  index = std::min(index, items.size());
  value.trail.clear();
  if (items.empty()) {
    value.lead.clear();
    // Keeps the closing bracket on its own line: "[\n  ]" with a 1 added becomes "[1\n  ]".
    if (arr.inner.find('\n') != std::string::npos) value.trail = IndentOf(arr.inner);
    arr.inner.clear();
  } else if (index == 0) {
    // The new first takes the old first's lead (what follows the bracket); the old first
    // now follows a comma, indented as a later sibling would be.
    value.lead = items[0].lead;
    items[0].lead = items.size() > 1 ? IndentOf(items[1].lead) : " ";
  } else if (index == items.size()) {
    // Appending 3 to "[\n  1,\n  2\n]" gives the 3 the lead "\n  " and the final "\n", while the 2
    // takes the empty trail of the 1 so that its comma follows directly.
    value.lead =
        IndentOf(items.size() > 1 ? items.back().lead : (items[0].lead.empty() ? " " : items[0].lead));
    // The text before the closing bracket stays before it.
    value.trail = items.back().trail;
    items.back().trail = items.size() > 1 ? items[items.size() - 2].trail : "";
  } else {
    // Only the indentation is copied; the element pushed down keeps its own lead, comments
    // included.
    value.lead = IndentOf(items[index].lead);
  }
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
  // Indexed afresh, since the insertion may have moved the items. The reference holds only until
  // the list changes again.
  return items[index];
}

bool RemoveElement(JsonNode& arr, size_t index) {
  auto& items = arr.items;
  if (index >= items.size()) return false;
  if (items.size() == 1) {
    arr.inner.clear();
  } else if (index == 0) {
    // The next element now follows the bracket and takes the removed one's lead, so [1, 2] becomes
    // [2] without a stray space.
    items[1].lead = items[0].lead.find('/') == std::string::npos ? items[0].lead : IndentOf(items[0].lead);
  } else if (index == items.size() - 1) {
    // The text before the closing bracket passes to the new last element, so the bracket stays on
    // its line.
    items[index - 1].trail = items[index].trail;
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

}  // namespace editor
