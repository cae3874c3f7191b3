/*
 * Sorts added systems by the step interfaces they implement, so each step is a plain loop over
 * matching systems.
 */
#include "engine/ecs/feature.h"

namespace engine::ecs {

Feature& Feature::Add(std::unique_ptr<ISystem> system) {
  if (auto* s = dynamic_cast<IInitializeSystem*>(system.get())) initializers_.push_back(s);
  if (auto* s = dynamic_cast<IExecuteSystem*>(system.get())) executors_.push_back(s);
  if (auto* s = dynamic_cast<ICleanupSystem*>(system.get())) cleaners_.push_back(s);
  // Moved last because the casts above still read it; the three step lists only borrow what
  // systems_ owns.
  systems_.push_back(std::move(system));
  return *this;
}

void Feature::Initialize() {
  for (IInitializeSystem* s : initializers_) s->Initialize();
}

void Feature::Execute() {
  for (IExecuteSystem* s : executors_) s->Execute();
}

void Feature::Cleanup() {
  for (ICleanupSystem* s : cleaners_) s->Cleanup();
}

}  // namespace engine::ecs
