#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ecs/system.h"

namespace engine::ecs {

// A named, ordered list of systems, itself a system: Initialize, Execute and Cleanup run the
// members that implement the step, in the order they were added. Features nest.
// The feature owns its members.
class Feature : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem {
 public:
  explicit Feature(std::string name = {}) : name_(std::move(name)) {}

  Feature& Add(std::unique_ptr<ISystem> system);
  template <typename T, typename... Args>
  T& Emplace(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    Add(std::move(system));
    return ref;
  }

  void Initialize() override;
  void Execute() override;
  void Cleanup() override;

  const std::string& name() const { return name_; }
  int size() const { return static_cast<int>(systems_.size()); }
  ISystem* system(int i) const { return systems_[static_cast<std::size_t>(i)].get(); }

 private:
  std::string name_;
  std::vector<std::unique_ptr<ISystem>> systems_;
  std::vector<IInitializeSystem*> initializers_;
  std::vector<IExecuteSystem*> executors_;
  std::vector<ICleanupSystem*> cleaners_;
};

}  // namespace engine::ecs
