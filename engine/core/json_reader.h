#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The one way outside JSON enters the game (saved records, settings, tables, templates,
// skeletons, UI packages, HTTP answers). It never throws and never recurses on the input:
// - nesting deeper than `maxDepth` arrays/objects is refused before anything is built, so a
//   hostile file cannot exhaust the stack of a later walk over the tree;
// - numbers outside the range of a double (1e999) are refused instead of becoming infinities;
// - every parser error is caught and reported as "<source>: <what went wrong>".
inline constexpr int kJsonMaxDepth = 128;

struct JsonReadError {
  std::string message;  // names the source, e.g. "Data/tank1: nested deeper than 128 levels"
  std::string what;     // the fault alone, e.g. "nested deeper than 128 levels"
};

// Parses `text`; on failure returns nothing and fills `error` (when given).
std::optional<nlohmann::json> ReadJson(std::string_view text, std::string_view source,
                                       JsonReadError* error = nullptr,
                                       int maxDepth = kJsonMaxDepth);
// The same, keeping each object's members in the order they were written.
std::optional<nlohmann::ordered_json> ReadOrderedJson(std::string_view text,
                                                      std::string_view source,
                                                      JsonReadError* error = nullptr,
                                                      int maxDepth = kJsonMaxDepth);

// The deepest nesting of arrays and objects in `text`, counting brackets outside strings.
// Malformed text gives some count; the parser then reports the real fault.
int JsonNestingDepth(std::string_view text);

}  // namespace engine
