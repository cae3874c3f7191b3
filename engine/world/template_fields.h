#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/vector2.h"

namespace engine {

class SceneObject;

// The fields a template gives a behaviour ("behaviours": [{"class": ..., "fields": {...}}]),
// read by name with a fallback for absent ones. A text starting with "@" names an object of the
// same instance by its path from the template's root ("@" alone is the root itself,
// "@fort/muzzle_0" a descendant). Wrong kinds raise engine::Error naming the template and the
// field.
class TemplateFields {
 public:
  TemplateFields(const nlohmann::ordered_json& fields, SceneObject& root, std::string_view source,
                 std::string_view className);

  bool Has(std::string_view key) const;
  float Float(std::string_view key, float fallback = 0.0f) const;
  int Int(std::string_view key, int fallback = 0) const;
  bool Bool(std::string_view key, bool fallback = false) const;
  std::string String(std::string_view key, std::string_view fallback = {}) const;
  Vector2 Vector(std::string_view key, Vector2 fallback = {}) const;
  // The object an "@path" field names; null when the field is absent or null.
  SceneObject* Object(std::string_view key) const;

  const nlohmann::ordered_json& json() const { return fields_; }
  SceneObject& root() const { return root_; }
  const std::string& source() const { return source_; }

 private:
  const nlohmann::ordered_json* Find(std::string_view key) const;
  [[noreturn]] void Fail(std::string_view key, const std::string& what) const;

  const nlohmann::ordered_json& fields_;
  SceneObject& root_;
  std::string source_;
  std::string className_;
};

// Implemented by behaviours that take fields from their template. Configure runs after the
// whole instance is built (so "@" references resolve) and before the behaviour's Awake.
class TemplateConfigurable {
 public:
  virtual ~TemplateConfigurable() = default;
  virtual void Configure(const TemplateFields& fields) = 0;
};

}  // namespace engine
