/*
 * Reads typed values out of table rows and throws an engine::Error naming the row and key when a
 * read cannot be honoured. The required readers go through Present first, so a missing key fails
 * before any type rule applies, while OptionalText does its own lookup and returns nothing
 * instead. Int and IntText share Int32Of for JSON integers; Number and IntText parse the text form
 * from TextOf.
 */
#include "game/config/table_row.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/error.h"

namespace TableRead {
namespace {

// "row UID 3" (or ID, Key): enough to find the row in its table.
std::string RowName(const TableRow& row) {
  if (row.is_object()) {
    for (const char* id : {"UID", "ID", "Key"}) {
      auto it = row.find(id);
      if (it != row.end()) {
        return std::string("row ") + id + " " + (it->is_string() ? it->get<std::string>()
                                                                  : it->dump());
      }
    }
  }
  return "row without an id";
}

// A key holding JSON null still counts as present. The returned reference points into the row, so
// it is valid only while the row is unchanged.
const TableRow& Present(const TableRow& row, std::string_view key) {
  if (row.is_object()) {
    auto it = row.find(key);
    if (it != row.end()) return *it;
  }
  throw engine::Error("Table " + RowName(row) + " has no value for key \"" + std::string(key) +
                          "\"",
                      "Every key a reader uses must be present in the shipped tables.");
}

// A JSON integer, refused when it does not fit 32 bits (rather than wrapping).
int Int32Of(const TableRow& row, const TableRow& v, std::string_view key) {
  // Unsigned values are compared before any signed conversion: 18446744073709551615 read as int64
  // would become -1 and pass the range test. Callers must have checked that v is an integer.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                             : (v.get<std::int64_t>() >= INT32_MIN &&
                                v.get<std::int64_t>() <= INT32_MAX)) {
    return static_cast<int>(v.get<std::int64_t>());
  }
  throw engine::Error("Table " + RowName(row) + ": value of key \"" + std::string(key) +
                      "\" does not fit a 32-bit whole number: " + v.dump());
}

// Plain decimal notation only: digits, one sign, a point, an exponent. Refuses what strtof
// would also take ("nan", "inf", "0x10").
bool IsDecimalText(const std::string& text) {
  // At least one digit is required, so "-" or "e" is refused. The order of characters is not
  // checked: "1-2" passes here and is rejected by Number, whose parse stops at the "-".
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E' && c != ' ') {
      return false;
    }
  }
  return digit;
}

std::string TextOf(const TableRow& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

int Int(const TableRow& row, std::string_view key) {
  const TableRow& v = Present(row, key);
  // 2.5 and the string "7" both read as 0, but an integer outside 32 bits throws.
  if (v.is_number_integer()) return Int32Of(row, v, key);
  return 0;
}

std::string Text(const TableRow& row, std::string_view key) {
  const TableRow& v = Present(row, key);
  return v.is_string() ? v.get<std::string>() : std::string();
}

std::string TextForm(const TableRow& row, std::string_view key) {
  return TextOf(Present(row, key));
}

float Number(const TableRow& row, std::string_view key) {
  const TableRow& v = Present(row, key);
  std::string text = TextOf(v);
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an old value would make a good
  // number look bad. "1e50" is refused through this check.
  errno = 0;
  float value = std::strtof(begin, &end);
  bool parsed = end != begin && errno == 0 && std::isfinite(value) && IsDecimalText(text);
  while (parsed && *end == ' ') ++end;
  // Trailing spaces were skipped above, so "1.5 " reads 1.5, while "1 2" stops at the 2 and
  // throws.
  if (!parsed || *end != '\0' || !(v.is_number() || v.is_string())) {
    throw engine::Error("Table " + RowName(row) + ": value of key \"" + std::string(key) +
                        "\" is not a number: " + text);
  }
  return value;
}

int IntText(const TableRow& row, std::string_view key) {
  const TableRow& v = Present(row, key);
  if (v.is_number_integer()) return Int32Of(row, v, key);
  std::string text = TextOf(v);
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(begin, &end, 10);
  // The whole text must be consumed: 7.0 has the text form "7.0", stops at the point and throws.
  // Where long is 64 bits the range test catches 3000000000; where it is 32 bits errno does.
  if (end == begin || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) {
    throw engine::Error("Table " + RowName(row) + ": value of key \"" + std::string(key) +
                        "\" is not a whole number: " + text);
  }
  return static_cast<int>(value);
}

std::optional<std::string> OptionalText(const TableRow& row, std::string_view key) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  // A present value of another type, such as 5, also gives nothing rather than its text form.
  if (it == row.end() || it->is_null() || !it->is_string()) return std::nullopt;
  std::string text = it->get<std::string>();
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace TableRead
