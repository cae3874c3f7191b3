/*
 * Holds the link between a scene object and its entity, and turns weapon contacts into hits. A
 * contact is filtered by tag, then by the state of weapon and target, then against the hits
 * already recorded; what remains goes to the target view's UnderAttack and into the weapon's
 * collision list. Derived views extend Link and UnLink and call these versions for the reference
 * counting.
 */
#include "game/presentation/view_controler.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/world/find_in_parents.h"
#include "engine/world/world.h"
#include "game/battle/entity_service.h"
#include "game/entity/contexts.h"
#include "game/presentation/view_math.h"
#include "game/shell/services.h"

namespace {

// Null until the services component has been published; Link then tries again the next time.
Services* PublishedServices() {
  ServicesComponent* published = Contexts::sharedInstance().meta.services();
  return published == nullptr ? nullptr : published->instance;
}

}  // namespace

void ViewControler::Link(GameEntity* entity) {
  if (_services == nullptr) _services = PublishedServices();
  // Retain comes before Release so that linking the same entity again is harmless: its count goes
  // 1, 2, 1 and does not touch 0 in between.
  if (entity != nullptr) entity->Retain();
  if (_gameEntity != nullptr) _gameEntity->Release();
  _gameEntity = entity;
}

void ViewControler::UnLink() {
  if (_gameEntity != nullptr) _gameEntity->Release();
  _gameEntity = nullptr;
}

void ViewControler::AddExpAndScore(int, int, bool) {}

void ViewControler::UnderAttack(GameEntity*, int) {}

engine::Vector2 ViewControler::Position() const {
  return sceneObject()->position();
}

void ViewControler::SetPosition(engine::Vector2 value) {
  sceneObject()->SetPosition(value);
}

engine::SceneObject* ViewControler::viewObject() const {
  return sceneObject();
}

bool ViewControler::LinkedAlive() const {
  return _gameEntity != nullptr && _gameEntity->isEnabled() && !_gameEntity->hasDestroyed();
}

engine::World* ViewControler::world() const {
  return engine::World::Of(*sceneObject());
}

void ViewControler::OnWeaponCollisionCheck(const engine::TriggerContact& collision) {
  const std::string& tag = collision.otherTag;
  const bool wall = tag == "Block";
  if (!wall && tag != "Tank" && tag != "Box") return;

  GameEntity* weapon = _gameEntity;
  if (weapon == nullptr || !weapon->isEnabled() || weapon->hasDestroyed() ||
      !weapon->hasCollisionList()) {
    return;
  }
  const engine::Vector2 weaponPos =
      weapon->hasPosition() ? weapon->position()->value : sceneObject()->position();

  if (wall) {
    // The two lists run in parallel, with entry i of posList belonging to entry i of list, so they
    // are always extended together.
    CollisionListComponent* hits = weapon->collisionList();
    // The empty entry stands for the wall: a weapon records at most one wall hit.
    if (std::find(hits->list.begin(), hits->list.end(), nullptr) == hits->list.end()) {
      hits->posList.push_back(weaponPos);
      hits->list.push_back(nullptr);
    }
    return;
  }

  // The collider may sit on a child object, so the view is searched for up the hierarchy.
  auto* target = engine::FindInParents<ViewControler>(collision.other);
  if (target == nullptr) return;
  GameEntity* victim = target->gameEntity();
  if (victim == nullptr || !victim->isEnabled() || victim->hasDestroyed() ||
      victim->hasUnderAttack()) {
    return;
  }
  engine::SceneObject* targetObject = target->viewObject();
  // The firing tank is known by the instance id of its scene object, stored as hashCode.
  if (weapon->hasAttackProp() && targetObject->instanceId() == weapon->attackProp()->hashCode) {
    return;  // a weapon never strikes the tank that fired it
  }
  {
    // This test comes before UnderAttack, so that repeated contacts with one target deal damage
    // once.
    const GameEntityList& list = weapon->collisionList()->list;
    if (std::find(list.begin(), list.end(), victim) != list.end()) return;  // once per target
  }

  if (weapon->isHurtWeapon() && weapon->hasAttackProp()) {
    const AttackPropComponent* prop = weapon->attackProp();
    GameEntity* attacker = nullptr;
    if (_services != nullptr && _services->entityService != nullptr) {
      attacker = _services->entityService->FindTankByHashCode(prop->hashCode);
    }
    target->UnderAttack(attacker, static_cast<int>(prop->atk));  // truncated toward zero
    // The hit may have ended the weapon's part (a destroyed tank's shell is still a shell, but
    // be safe about what the hit rules touched).
    if (!weapon->isEnabled() || !weapon->hasCollisionList()) return;
  }

  const float dist = engine::Vector2::Distance(sceneObject()->position(), targetObject->position());
  const float theta = weapon->hasAngle() ? weapon->angle()->value : 0.0f;
  CollisionListComponent* hits = weapon->collisionList();
  // The hit point lies half the distance ahead along the weapon's heading: from (1, 1) with angle
  // 0 and distance 4 it is (1, 3).
  hits->posList.push_back(weaponPos + view_math::UpRotated(theta) * (dist * 0.5f));
  hits->list.push_back(victim);
}
