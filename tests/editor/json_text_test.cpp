// The text tree keeps every byte of a file, and edits change only what they touch.
#include "editor/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor::FromJson;
using editor::JsonText;
using editor::ParseJsonText;
using editor::WriteJsonText;

TEST(JsonTextTest, WritesBackEveryByteOfWhatItRead) {
  const char* const cases[] = {
      "{}",
      "  {\"a\": 1}\n",
      "{\n  // a comment\n  \"a\" : [ 1 , 2.50 ,\n -3e2 ] , /* here */ \"b\":{ }\n}\n",
      "[ ]",
      "[\"\\u00e9\\\"x\", true, false, null]",
      "{\"k\": {\"l\": [[], [[]], {}]}}  // trailing\n",
      "/* before */ {\"a\": \"//not a comment\"}",
  };
  for (const char* text : cases) {
    JsonText doc;
    std::string error;
    ASSERT_TRUE(ParseJsonText(text, doc, error)) << text << ": " << error;
    // The two sides are compared as text, so a dropped comment, a respaced bracket or "2.50"
    // turned into "2.5" fails here.
    EXPECT_EQ(WriteJsonText(doc), text);
  }
}

TEST(JsonTextTest, RefusesBrokenTextWithWhereAndWhat) {
  // The expected text is only a fragment of the message. The first three also pin the position,
  // counted from 1: in {"a": 1,} the closing brace is the ninth character, and for the five
  // characters of [1, 2 the error sits at column 6, one past the end.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"a\": 1,}", "line 1, column 9: expected a key in quotes"},
      {"{\n  \"a\" 1}", "line 2, column 7: expected ':' after the key"},
      {"[1, 2", "line 1, column 6: unterminated list"},
      {"{\"a\": 01}", "malformed number"},
      {"{\"a\": \"x}", "unterminated string"},
      {"{} {}", "unexpected text after the document"},
      {"/* open", "unterminated comment"},
      {"", "expected a value"},
  };
  for (const auto& [text, expected] : cases) {
    JsonText doc;
    std::string error;
    EXPECT_FALSE(ParseJsonText(text, doc, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
  }
  // Deep nesting is refused, not recursed into until the stack runs out.
  JsonText doc;
  std::string error;
  EXPECT_FALSE(ParseJsonText(std::string(100000, '['), doc, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST(JsonTextTest, NumbersAreWrittenInTheirShortestFloatForm) {
  // The values are doubles but print with float precision: 0.1f widens to about 0.10000000149 and
  // still gives "0.1", and 2.0 / 3.0 stops at seven digits. Negative zero loses its sign.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},        {-0.0, "0"},
      {3, "3"},        {-12, "-12"},
      {0.25, "0.25"},  {0.1f, "0.1"},
      {-5.4f, "-5.4"}, {1.5e-5, "1.5e-05"},
      {1e20, "1e+20"}, {2.0 / 3.0, "0.6666667"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(editor::FormatNumber(value), text) << value;
}

TEST(JsonTextTest, NewMembersAndElementsFollowTheirSiblingsLayout) {
  JsonText doc;
  std::string error;
  ASSERT_TRUE(ParseJsonText("{\n  // head\n  \"a\": 1,\n  \"c\": [\n    1,\n    2\n  ]\n}", doc, error));
  // The last argument gives the order of keys: b stands between a and c there, so it is written
  // between them and not at the end.
  editor::SetMember(doc.root, "b", FromJson(2), {"a", "b", "c"});
  // Index 2 is the size of the list, which makes this an append.
  editor::InsertElement(*doc.root.Find("c"), 2, FromJson(3));
  EXPECT_EQ(WriteJsonText(doc),
            "{\n  // head\n  \"a\": 1,\n  \"b\": 2,\n  \"c\": [\n    1,\n    2,\n    3\n  ]\n}");
  // A member set to the value it has keeps its text ("1.0" stays as written).
  ASSERT_TRUE(ParseJsonText("{\"x\": 1.0, \"y\": [1, 2]}", doc, error));
  editor::SetMember(doc.root, "x", FromJson(1));
  editor::SetMember(doc.root, "y", FromJson(nlohmann::json::array({1, 2})));
  EXPECT_EQ(WriteJsonText(doc), "{\"x\": 1.0, \"y\": [1, 2]}");
  // Removing the first takes its comment; removing the last keeps the closing layout.
  ASSERT_TRUE(ParseJsonText("[\n  // one\n  1,\n  2,\n  3\n]", doc, error));
  editor::RemoveElement(doc.root, 0);
  // Indexes count what is left: with the 1 gone the list is 2, 3, so index 1 is now the 3.
  editor::RemoveElement(doc.root, 1);
  EXPECT_EQ(WriteJsonText(doc), "[\n  2\n]");
  editor::RemoveElement(doc.root, 0);
  // The list is empty here, so the new element has no sibling whose line layout it could follow
  // and goes in on one line.
  editor::InsertElement(doc.root, 0, FromJson("x"));
  EXPECT_EQ(WriteJsonText(doc), "[\"x\"]");
}

}  // namespace
