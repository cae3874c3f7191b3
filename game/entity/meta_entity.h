#pragma once

#include "engine/ecs/entity.h"
#include "engine/ecs/matcher.h"
#include "game/entity/meta_components.h"

// An entity of the meta context, with the accessors of its one component (same pattern as
// GameEntity).
class MetaEntity : public engine::ecs::Entity {
 public:
  ServicesComponent* services() const;
  bool hasServices() const;
  void AddServices(Services* instance);
  void ReplaceServices(Services* instance);
  void RemoveServices();
};

class MetaMatcher {
 public:
  // AllOf(Services), cached.
  static const engine::ecs::Matcher& Services();
};
