/*
 * Gives access to the entity that carries the service container, through a group of the entities
 * that have the Services component. The constructor obtains the group once, and each query asks it
 * again, so no entity pointer is kept here. SetServices refuses a second entity, and
 * ReplaceServices falls back to it when there is none.
 */
#include "game/entity/meta_context.h"

#include "engine/core/error.h"
#include "engine/ecs/group.h"

MetaContext::MetaContext()
    : engine::ecs::Context(MetaComponentsLookup::TotalComponents, 0,
                           engine::ecs::ContextInfo{"Meta", MetaComponentsLookup::componentNames(),
                                                    MetaComponentsLookup::componentTypes()},
                           [] { return std::make_unique<MetaEntity>(); }),
      servicesGroup_(GetGroup(MetaMatcher::Services())) {}

MetaEntity* MetaContext::servicesEntity() {
  return servicesGroup_->GetSingleEntity<MetaEntity>();
}

ServicesComponent* MetaContext::services() {
  MetaEntity* entity = servicesEntity();
  return entity != nullptr ? entity->services() : nullptr;
}

bool MetaContext::hasServices() {
  return servicesEntity() != nullptr;
}

MetaEntity* MetaContext::SetServices(Services* instance) {
  // Tested before CreateEntity, so a refused call leaves no extra entity behind.
  if (hasServices()) {
    throw engine::Error(
        "Could not set Services!\n" + name() + " already has an entity with ServicesComponent!",
        "You should check if the context already has a servicesEntity before "
        "setting it or use context.ReplaceServices().");
  }
  MetaEntity* entity = CreateEntity();
  entity->AddServices(instance);
  return entity;
}

void MetaContext::ReplaceServices(Services* instance) {
  MetaEntity* entity = servicesEntity();
  if (entity == nullptr) {
    SetServices(instance);
  } else {
    entity->ReplaceServices(instance);
  }
}

void MetaContext::RemoveServices() {
  // Destroys the whole entity, not just its component; with no services entity this does nothing.
  if (MetaEntity* entity = servicesEntity()) entity->Destroy();
}
