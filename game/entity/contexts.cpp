/*
 * Creates the shared Contexts on first use, in a function-local static that both sharedInstance()
 * and ResetSharedInstance() reach.
 */
#include "game/entity/contexts.h"

#include <memory>

namespace {

std::unique_ptr<Contexts>& SharedSlot() {
  static std::unique_ptr<Contexts> shared;
  return shared;
}

}  // namespace

Contexts& Contexts::sharedInstance() {
  auto& shared = SharedSlot();
  if (!shared) shared = std::make_unique<Contexts>();
  return *shared;
}

void Contexts::ResetSharedInstance() {
  SharedSlot().reset();
}
