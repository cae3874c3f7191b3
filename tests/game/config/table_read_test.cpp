/*
 * Pins down how TableRead turns one value of a JSON row into a number or text. Int and Text fall
 * back to 0 or an empty string when the type is wrong, while Number and IntText throw
 * engine::Error for what they cannot convert. These four also throw when the key is absent;
 * OptionalText returns no value instead. Most tests share one constant row, and the range test
 * builds its own with a UID so that it can look for that UID in the error.
 */
#include "game/config/table_row.h"

#include <gtest/gtest.h>

#include "engine/core/error.h"

namespace {

// Shared by the tests below. It must not gain the keys "Min_Hp" or "missing", which stand for
// absent ones.
const TableRow kRow = TableRow::parse(R"({
  "int": 7, "negInt": -1, "real": 1.5, "realText": "1.5", "intText": "42", "text": "boom_30",
  "bool": true, "null": null, "array": [1], "empty": "", "garbage": "1.5x"
})");

struct IntCase {
  const char* key;
  int expected;
};

TEST(TableReadTest, IntegerRuleGivesZeroForOtherTypes) {
  // No conversion takes place: 1.5 is not cut to 1, and the text "42" gives 0 here although
  // IntText reads it as 42.
  const IntCase cases[] = {{"int", 7},      {"negInt", -1}, {"real", 0},
                           {"realText", 0}, {"intText", 0}, {"text", 0},
                           {"bool", 0},     {"null", 0},    {"array", 0}};
  for (const auto& c : cases) EXPECT_EQ(TableRead::Int(kRow, c.key), c.expected) << c.key;
}

TEST(TableReadTest, TextRuleGivesEmptyForOtherTypes) {
  EXPECT_EQ(TableRead::Text(kRow, "text"), "boom_30");
  EXPECT_EQ(TableRead::Text(kRow, "intText"), "42");
  for (const char* key : {"int", "real", "bool", "null", "array"}) {
    EXPECT_EQ(TableRead::Text(kRow, key), "") << key;
  }
}

TEST(TableReadTest, NumberTextAcceptsNumbersAndNumericStrings) {
  EXPECT_FLOAT_EQ(TableRead::Number(kRow, "real"), 1.5f);
  EXPECT_FLOAT_EQ(TableRead::Number(kRow, "realText"), 1.5f);
  EXPECT_FLOAT_EQ(TableRead::Number(kRow, "int"), 7.0f);
  EXPECT_FLOAT_EQ(TableRead::Number(kRow, "intText"), 42.0f);
  // "1.5x" has to fail as a whole; a parser that stops at the first bad character would return
  // 1.5.
  for (const char* key : {"text", "bool", "null", "array", "empty", "garbage"}) {
    EXPECT_THROW(TableRead::Number(kRow, key), engine::Error) << key;
  }
}

TEST(TableReadTest, IntegerTextParsesWholeNumbersOnly) {
  EXPECT_EQ(TableRead::IntText(kRow, "int"), 7);
  EXPECT_EQ(TableRead::IntText(kRow, "intText"), 42);
  // "1.5" is refused, not truncated to 1.
  EXPECT_THROW(TableRead::IntText(kRow, "realText"), engine::Error);
  EXPECT_THROW(TableRead::IntText(kRow, "text"), engine::Error);
}

TEST(TableReadTest, EveryRuleFailsOnAnAbsentKeyAndNamesIt) {
  try {
    // A wrong type reads as 0, but an absent key throws, so a misspelt column name cannot pass for
    // a zero.
    TableRead::Int(kRow, "Min_Hp");
    FAIL() << "no error";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find("\"Min_Hp\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(TableRead::Text(kRow, "missing"), engine::Error);
  EXPECT_THROW(TableRead::Number(kRow, "missing"), engine::Error);
  EXPECT_THROW(TableRead::IntText(kRow, "missing"), engine::Error);
}

// Values a text-to-number conversion would take but no table means, and integers past 32 bits
// that would otherwise wrap: refused, with the row named.
TEST(TableReadTest, NumbersOutsideDecimalOr32BitsAreRefusedNamingTheRow) {
  // Wrapped to 32 bits, 4294967297 (2^32 + 1) would read as 1 and -2147483649 as 2147483647. 1e60
  // is far above the largest float, about 3.4e38.
  const TableRow row = TableRow::parse(R"({
    "UID": 12, "nan": "nan", "inf": "inf", "negInf": "-INF", "hex": "0x10", "huge": "1e60",
    "big": 4294967297, "bigNeg": -2147483649, "bigText": "4294967297"
  })");
  for (const char* key : {"nan", "inf", "negInf", "hex", "huge"}) {
    try {
      TableRead::Number(row, key);
      // ADD_FAILURE lets the loop go on to the remaining keys, where FAIL would end the test.
      ADD_FAILURE() << key << " accepted";
    } catch (const engine::Error& e) {
      EXPECT_NE(std::string(e.what()).find("row UID 12"), std::string::npos) << e.what();
    }
  }
  for (const char* key : {"big", "bigNeg"}) {
    EXPECT_THROW(TableRead::Int(row, key), engine::Error) << key;
    EXPECT_THROW(TableRead::IntText(row, key), engine::Error) << key;
  }
  EXPECT_THROW(TableRead::IntText(row, "bigText"), engine::Error);
  // The refusal concerns single values: other keys of the same row stay readable.
  EXPECT_FLOAT_EQ(TableRead::Number(row, "UID"), 12.0f);
  // A sign and an exponent still count as decimal: -2.5e-1 is -0.25.
  EXPECT_FLOAT_EQ(TableRead::Number(TableRow::parse(R"({"v": "-2.5e-1"})"), "v"), -0.25f);
}

TEST(TableReadTest, OptionalTextTreatsAbsentNullAndEmptyAsNoSound) {
  EXPECT_EQ(TableRead::OptionalText(kRow, "text"), "boom_30");
  // "int" holds 7: a number is not turned into the text "7" but counts as no value.
  for (const char* key : {"missing", "null", "empty", "int"}) {
    EXPECT_FALSE(TableRead::OptionalText(kRow, key).has_value()) << key;
  }
}

}  // namespace
