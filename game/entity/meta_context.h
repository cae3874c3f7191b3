#pragma once

#include "engine/ecs/context.h"
#include "game/entity/meta_entity.h"

// The "Meta" context: holds the one entity that publishes the service container.
class MetaContext : public engine::ecs::Context {
 public:
  MetaContext();

  MetaEntity* CreateEntity() { return static_cast<MetaEntity*>(Context::CreateEntity()); }

  // The single entity with Services, or null; engine::Error if there is more than one.
  MetaEntity* servicesEntity();
  // The component on servicesEntity(); null when there is none.
  ServicesComponent* services();
  bool hasServices();
  // Creates the services entity. engine::Error when one exists already; the message names this
  // context by its name ("Meta").
  MetaEntity* SetServices(Services* instance);
  // Replaces the component on the existing services entity, or sets it when there is none.
  void ReplaceServices(Services* instance);
  // Destroys the services entity.
  void RemoveServices();

 private:
  engine::ecs::Group* servicesGroup_;
};
