/*
 * Puts typed accessors for the services component on top of the index-based calls of the entity
 * base class. The index from MetaComponentsLookup ties the parts together: the accessors read and
 * write by it, and the matcher selects by it.
 */
#include "game/entity/meta_entity.h"

const std::vector<std::string>& MetaComponentsLookup::componentNames() {
  // Listed in the order of the enum: Services is index 0, so its name and its type come first.
  static const std::vector<std::string> names = {"Services"};
  return names;
}

const std::vector<std::type_index>& MetaComponentsLookup::componentTypes() {
  static const std::vector<std::type_index> types = {std::type_index(typeid(ServicesComponent))};
  return types;
}

ServicesComponent* MetaEntity::services() const {
  return Get<ServicesComponent>(MetaComponentsLookup::Services);
}

bool MetaEntity::hasServices() const {
  return HasComponent(MetaComponentsLookup::Services);
}

void MetaEntity::AddServices(Services* instance) {
  auto* c = CreateComponent<ServicesComponent>(MetaComponentsLookup::Services);
  c->instance = instance;
  AddComponent(MetaComponentsLookup::Services, c);
}

void MetaEntity::ReplaceServices(Services* instance) {
  auto* c = CreateComponent<ServicesComponent>(MetaComponentsLookup::Services);
  // Filled in before ReplaceComponent, so whatever that call sets off already sees the new
  // instance.
  c->instance = instance;
  ReplaceComponent(MetaComponentsLookup::Services, c);
}

void MetaEntity::RemoveServices() {
  RemoveComponent(MetaComponentsLookup::Services);
}

const engine::ecs::Matcher& MetaMatcher::Services() {
  static const engine::ecs::Matcher matcher =
      engine::ecs::Matcher::AllOf({MetaComponentsLookup::Services})
          .WithNames(&MetaComponentsLookup::componentNames());
  return matcher;
}
