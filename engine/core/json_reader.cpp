/*
 * Both readers share one template that differs only in the JSON type it builds. It first measures
 * nesting with a flat scan, then parses, and turns a refusal or an exception into an empty result.
 * The caller's error is written only on failure, so an old message survives a success.
 */
#include "engine/core/json_reader.h"

#include <algorithm>

namespace engine {

int JsonNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        // The character after a backslash is passed over, so an escaped quote does not end the
        // string and an escaped backslash does not escape what follows.
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        deepest = std::max(deepest, ++depth);
        break;
      case ']':
      case '}':
        // Held at zero so that stray closers cannot hide later nesting: "]][[" counts 2, where a
        // negative depth would end at 0.
        depth = std::max(0, depth - 1);
        break;
      default:
        break;
    }
  }
  return deepest;
}

namespace {

template <typename Json>
std::optional<Json> Read(std::string_view text, std::string_view source, JsonReadError* error,
                         int maxDepth) {
  auto fail = [&](const std::string& what) -> std::optional<Json> {
    if (error != nullptr) {
      error->what = what;
      error->message = std::string(source) + ": " + what;
    }
    return std::nullopt;
  };
  // Depth equal to the limit passes: with 128, the 129th open bracket is the first refused.
  if (JsonNestingDepth(text) > maxDepth) {
    return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // parse_error (bad syntax) and out_of_range (a number beyond a double) alike.
    return fail(e.what());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace

std::optional<nlohmann::json> ReadJson(std::string_view text, std::string_view source,
                                       JsonReadError* error, int maxDepth) {
  return Read<nlohmann::json>(text, source, error, maxDepth);
}

std::optional<nlohmann::ordered_json> ReadOrderedJson(std::string_view text,
                                                      std::string_view source,
                                                      JsonReadError* error, int maxDepth) {
  return Read<nlohmann::ordered_json>(text, source, error, maxDepth);
}

}  // namespace engine
