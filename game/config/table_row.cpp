#include "game/config/table_row.h"

#include <cerrno>
#include <cstdlib>

#include "engine/core/error.h"

namespace TableRead {
namespace {

const TableRow& Present(const TableRow& row, std::string_view key) {
  if (row.is_object()) {
    auto it = row.find(key);
    if (it != row.end()) return *it;
  }
  throw engine::Error("Table row has no value for key \"" + std::string(key) + "\"",
                      "Every key a reader uses must be present in the shipped tables.");
}

std::string TextOf(const TableRow& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

int Int(const TableRow& row, std::string_view key) {
  const TableRow& v = Present(row, key);
  if (v.is_number_integer()) return v.get<int>();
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
  errno = 0;
  float value = std::strtof(begin, &end);
  bool parsed = end != begin && errno == 0;
  while (parsed && *end == ' ') ++end;
  if (!parsed || *end != '\0' || !(v.is_number() || v.is_string())) {
    throw engine::Error("Table value of key \"" + std::string(key) + "\" is not a number: " + text);
  }
  return value;
}

int IntText(const TableRow& row, std::string_view key) {
  const TableRow& v = Present(row, key);
  if (v.is_number_integer()) return v.get<int>();
  std::string text = TextOf(v);
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(begin, &end, 10);
  if (end == begin || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) {
    throw engine::Error("Table value of key \"" + std::string(key) +
                        "\" is not a whole number: " + text);
  }
  return static_cast<int>(value);
}

std::optional<std::string> OptionalText(const TableRow& row, std::string_view key) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  if (it == row.end() || it->is_null() || !it->is_string()) return std::nullopt;
  std::string text = it->get<std::string>();
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace TableRead
