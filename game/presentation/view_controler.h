#pragma once

#include <array>

#include "engine/core/vector2.h"
#include "engine/scene/behaviour.h"
#include "game/presentation/i_view_controller.h"

class Services;
namespace engine {
class World;
}

// Base of every world view: a behaviour on the root of a view template's object. It links the
// object to its entity, copies positions, and turns the trigger contacts of shells and
// explosions into hits (the weapon contact rule, OnWeaponCollisionCheck).
//
// The base ignores awards and hits; tank and crate views override them. A view's rules run only
// while it is linked to an entity that exists without Destroyed.
class ViewControler : public engine::Behaviour, public IViewController {
 public:
  ViewControler() = default;

  GameEntity* gameEntity() const override { return _gameEntity; }
  // Takes the services from the meta context when not set, retains the entity (the entity
  // framework then does not reuse it while this object shows it) and remembers it.
  void Link(GameEntity* entity) override;
  // Releases the entity and forgets it.
  void UnLink() override;
  void AddExpAndScore(int exp, int score, bool isKill) override;
  void UnderAttack(GameEntity* attacker, int atk) override;
  engine::Vector2 Position() const override;
  void SetPosition(engine::Vector2 value) override;
  engine::SceneObject* viewObject() const override;

  // The weapon contact rule, for views whose entity is a weapon (shells, explosions): a wall
  // contact records the weapon's position once; a contact with a tank or crate other than the
  // firing tank's own object hits it once (UnderAttack when the weapon has HurtWeapon) and
  // records it with its hit point in CollisionList. Contacts with other tags are ignored.
  virtual void OnWeaponCollisionCheck(const engine::TriggerContact& collision);

  // The services used by the view; tests may set it before the first Link.
  void SetServices(Services* services) { _services = services; }
  Services* services() const { return _services; }

 protected:
  // True while linked to an entity that exists and has no Destroyed: the views' rules run then.
  bool LinkedAlive() const;
  // The world of this object, or null (tests without one).
  engine::World* world() const;

  GameEntity* _gameEntity = nullptr;
  Services* _services = nullptr;
  std::array<engine::Vector2, 2> contacts{};  // kept for the view family; not otherwise used
};
