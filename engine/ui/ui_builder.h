#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class UIComponent;
class UIElement;
class UIPackage;

// Turns a package's component definitions into element trees. Every failure raises
// engine::Error naming the package and the place ("components.Main.children[2] 'n5'").
class UIBuilder {
 public:
  explicit UIBuilder(const UIPackage& package);

  std::shared_ptr<UIComponent> BuildComponent(const std::string& component);

 private:
  using Json = nlohmann::ordered_json;

  // Fills `target` from the definition of `component` in `package` (a component reference).
  void ApplyReference(UIComponent& target, const std::string& reference, const std::string& place);
  // Size, flags, controllers, children and transitions of a component-like definition.
  void FillComponent(UIComponent& target, const Json& def, const std::string& place);
  std::shared_ptr<UIElement> BuildElement(const Json& def, const std::string& place,
                                          UIComponent& owner);
  void ApplyCommon(UIElement& e, const Json& def, const std::string& place, UIComponent& owner);
  void ApplyTransitions(UIComponent& target, const Json& list, const std::string& place);

  [[noreturn]] void Fail(const std::string& place, const std::string& what) const;
  // A number within [lo, hi] (positions and sizes: within 10 000 pixels of the origin).
  float Num(const Json& def, const char* key, float fallback, const std::string& place,
            float lo = -10000.0f, float hi = 10000.0f) const;
  bool Flag(const Json& def, const char* key, bool fallback, const std::string& place) const;
  std::string Text(const Json& def, const char* key, const std::string& fallback,
                   const std::string& place) const;
  bool Pair(const Json& def, const char* key, float out[2], const std::string& place) const;
  bool ColorOf(const Json& def, const char* key, float out[4], const std::string& place) const;

  const UIPackage& package_;
  std::vector<std::string> building_;  // "package/component" chain, to catch cycles
};

}  // namespace engine
