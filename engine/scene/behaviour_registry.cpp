/*
 * Keeps a process-wide map from class name to a type and a factory, and makes Behaviour instances
 * from it by name. Register in the header ends up in Add, Create runs the stored factory, and
 * NameOf searches the same map backwards by type.
 */
#include "engine/scene/behaviour_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "engine/core/error.h"

namespace engine {
namespace {

struct Registration {
  std::type_index type;
  BehaviourRegistry::Factory factory;
};

std::map<std::string, Registration, std::less<>>& Registrations() {
  static std::map<std::string, Registration, std::less<>> registrations;
  return registrations;
}

// __cxa_demangle allocates its result with malloc, hence std::free, which also accepts the null
// left by a failure.
std::string Demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = (status == 0 && readable != nullptr) ? readable : name;
  std::free(readable);
  return result;
}

}  // namespace

void BehaviourRegistry::Add(std::string name, std::type_index type, Factory factory) {
  auto& registrations = Registrations();
  if (auto it = registrations.find(name); it != registrations.end()) {
    // The first factory stays; the new one is dropped.
    if (it->second.type == type) return;
    throw Error("Behaviour class name '" + name + "' is already registered for " +
                    Demangle(it->second.type.name()),
                "register each class under its own name");
  }
  registrations.emplace(std::move(name), Registration{type, std::move(factory)});
}

bool BehaviourRegistry::Contains(std::string_view name) {
  return Registrations().find(name) != Registrations().end();
}

std::unique_ptr<Behaviour> BehaviourRegistry::Create(std::string_view name) {
  auto it = Registrations().find(name);
  if (it == Registrations().end()) return nullptr;
  return it->second.factory();
}

// A scan in name order: a class registered as "B" and "A" is reported as "A".
std::string BehaviourRegistry::NameOf(std::type_index type) {
  for (const auto& [name, registration] : Registrations()) {
    if (registration.type == type) return name;
  }
  return Demangle(type.name());
}

void BehaviourRegistry::Clear() {
  Registrations().clear();
}

}  // namespace engine
