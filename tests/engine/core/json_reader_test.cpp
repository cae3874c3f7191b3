/*
 * Feeds text to the JSON readers and checks what they refuse, how the error reads and how nesting
 * is measured. Both readers return something testable as true or false, and take a source name for
 * the message and an optional error to fill. The depth tests tie the counting function to the
 * limit that the reader enforces.
 */
#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BadInput {
  const char* label;
  std::string text;
  const char* messagePart;
};

TEST(JsonReader, RefusesWhatWouldCrashOrOverflowAndNamesTheSource) {
  // The deep nesting case is balanced and thus valid JSON, so only the depth limit can refuse it.
  const BadInput cases[] = {
      {"syntax", "{\"a\": }", "parse error"},
      {"number beyond a double", "{\"Money\": 1e999}", "number overflow"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "nested deeper"},
      {"truncated", "{\"a\": [1, 2", "parse error"},
      {"empty", "", "parse error"},
  };
  for (const auto& c : cases) {
    engine::JsonReadError error;
    EXPECT_FALSE(engine::ReadJson(c.text, "prefs.json", &error)) << c.label;
    EXPECT_NE(error.message.find("prefs.json: "), std::string::npos) << c.label;
    EXPECT_NE(error.message.find(c.messagePart), std::string::npos) << c.label << ": "
                                                                     << error.message;
    // A null error pointer is allowed: the failure then shows only in the result.
    EXPECT_FALSE(engine::ReadOrderedJson(c.text, "x", nullptr)) << c.label;
  }
}

TEST(JsonReader, DepthLimitCountsOnlyBracketsOutsideStrings) {
  // Brackets inside strings, escaped quotes included, are text, not nesting.
  const std::string text = R"({"a": "[[[{{{\"[[[", "b": [[1]]})";
  // The three levels are the object, the outer array and the inner array. Counting the brackets in
  // the string would give more.
  EXPECT_EQ(engine::JsonNestingDepth(text), 3);
  EXPECT_TRUE(engine::ReadJson(text, "t", nullptr, 3));
  EXPECT_FALSE(engine::ReadJson(text, "t", nullptr, 2));

  const std::string atLimit = std::string(engine::kJsonMaxDepth, '[') +
                              std::string(engine::kJsonMaxDepth, ']');
  EXPECT_TRUE(engine::ReadJson(atLimit, "t"));
  // One more pair of brackets goes just past the default limit, which is itself still accepted.
  EXPECT_FALSE(engine::ReadJson("[" + atLimit + "]", "t"));
}

TEST(JsonReader, KeepsMemberOrderWhenAsked) {
  auto json = engine::ReadOrderedJson(R"({"z": 1, "a": 2.5, "m": "x"})", "t");
  ASSERT_TRUE(json);
  std::string keys;
  for (const auto& [key, value] : json->items()) keys += key;
  EXPECT_EQ(keys, "zam");
  EXPECT_DOUBLE_EQ((*json)["a"].get<double>(), 2.5);
}

}  // namespace
