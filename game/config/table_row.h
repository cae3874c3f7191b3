#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// One row of a data table: a JSON object whose missing keys read as absent.
using TableRow = nlohmann::ordered_json;

// The three read rules of the tables. Each raises engine::Error naming the key when the row lacks
// it; only the number-text rule can fail on a present value.
namespace TableRead {

// integer: a JSON integer gives its value; any other JSON type reads as 0.
int Int(const TableRow& row, std::string_view key);
// text: a JSON string gives its text; any other JSON type reads as the empty text.
std::string Text(const TableRow& row, std::string_view key);
// number text: the value's text form parsed as a 32-bit float ("1.5" and 1.5 both read 1.5);
// anything that does not parse is an error.
float Number(const TableRow& row, std::string_view key);
// integer text: the value's text form parsed as a whole number (7 and "7" both read 7).
int IntText(const TableRow& row, std::string_view key);
// The text form of any present value: a string as it is, other values as JSON writes them.
std::string TextForm(const TableRow& row, std::string_view key);
// The text rule for keys that may be missing: absent, null or empty give nothing.
std::optional<std::string> OptionalText(const TableRow& row, std::string_view key);

}  // namespace TableRead
