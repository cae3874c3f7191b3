#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/scene/behaviour.h"

namespace engine {

// Behaviour classes by name, so that content and game code can attach logic by class name
// (`object->AddBehaviour("ClassicMapLogic")`). Register each class once at start-up; static
// libraries drop unreferenced registration objects, so do it from code that surely runs.
class BehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;

  // Registering the same class under the same name again is harmless; a name taken by another
  // class raises engine::Error.
  template <typename T>
  static void Register(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, T>, "T must derive from engine::Behaviour");
    static_assert(std::is_default_constructible_v<T>, "T must be default-constructible");
    Add(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
  }

  static bool Contains(std::string_view name);
  // A new instance, or null when the name is unknown.
  static std::unique_ptr<Behaviour> Create(std::string_view name);
  // The registered name of a class, else its readable C++ name.
  static std::string NameOf(std::type_index type);
  // Forgets every registration (tests).
  static void Clear();

 private:
  static void Add(std::string name, std::type_index type, Factory factory);
};

}  // namespace engine
