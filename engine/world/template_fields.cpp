/*
 * Gives a behaviour typed access to its "fields" object while a template is being instantiated.
 * The getters go through Find and share one pattern: an absent key yields the fallback, or null
 * for an object reference, while a value of the wrong type throws an Error naming the template,
 * class and key. References to objects are resolved against the root of the new instance.
 */
#include "engine/world/template_fields.h"

#include "engine/core/error.h"
#include "engine/scene/scene_object.h"

namespace engine {

TemplateFields::TemplateFields(const nlohmann::ordered_json& fields, SceneObject& root,
                               std::string_view source, std::string_view className)
    : fields_(fields), root_(root), source_(source), className_(className) {}

// A JSON null counts as absent, so Has returns false for it and the getters use their fallback.
// The pointer leads into the template's own JSON.
const nlohmann::ordered_json* TemplateFields::Find(std::string_view key) const {
  if (!fields_.is_object()) return nullptr;
  auto it = fields_.find(key);
  if (it == fields_.end() || it->is_null()) return nullptr;
  return &*it;
}

void TemplateFields::Fail(std::string_view key, const std::string& what) const {
  throw Error("template '" + source_ + "': " + className_ + "." + std::string(key) + ": " + what,
              "fix the field in the template's \"fields\"");
}

bool TemplateFields::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

float TemplateFields::Float(std::string_view key, float fallback) const {
  const auto* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_number()) Fail(key, "must be a number");
  return v->get<float>();
}

int TemplateFields::Int(std::string_view key, int fallback) const {
  const auto* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_number_integer()) Fail(key, "must be a whole number");
  return v->get<int>();
}

bool TemplateFields::Bool(std::string_view key, bool fallback) const {
  const auto* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_boolean()) Fail(key, "must be true or false");
  return v->get<bool>();
}

std::string TemplateFields::String(std::string_view key, std::string_view fallback) const {
  const auto* v = Find(key);
  if (v == nullptr) return std::string(fallback);
  if (!v->is_string()) Fail(key, "must be a text");
  return v->get<std::string>();
}

Vector2 TemplateFields::Vector(std::string_view key, Vector2 fallback) const {
  const auto* v = Find(key);
  if (v == nullptr) return fallback;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    Fail(key, "must be [x, y]");
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// Paths start at the instance's root, not at the object that carries the behaviour: "@Door" looks
// up "Door" under root_, and "@" alone is the root itself. Null comes back only for an absent key;
// a path that matches nothing is an error.
SceneObject* TemplateFields::Object(std::string_view key) const {
  const auto* v = Find(key);
  if (v == nullptr) return nullptr;
  // rfind with position 0 can match only at the very start, so it works as a starts-with test.
  if (!v->is_string() || v->get_ref<const std::string&>().rfind('@', 0) != 0) {
    Fail(key, "must be an object reference \"@path\"");
  }
  const std::string path = v->get<std::string>().substr(1);
  if (path.empty()) return &root_;
  SceneObject* found = root_.FindChild(path);
  if (found == nullptr) Fail(key, "no object '" + path + "' under the template's root");
  return found;
}

}  // namespace engine
