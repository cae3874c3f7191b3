#pragma once

#include "engine/core/vector2.h"

class GameEntity;
namespace engine {
class SceneObject;
}

// What the simulation sees of an entity's on-screen object (the View component holds one).
// Implemented by ViewControler, the base of every world view.
class IViewController {
 public:
  virtual ~IViewController() = default;

  // The entity shown, or null while the object waits in its pool.
  virtual GameEntity* gameEntity() const = 0;
  // Binds the object to `entity` (keeping the entity referenced while it shows it) and starts
  // showing it; UnLink undoes it.
  virtual void Link(GameEntity* entity) = 0;
  virtual void UnLink() = 0;
  // Awards experience and score to the tank shown (the tank view applies the award rules).
  virtual void AddExpAndScore(int exp, int score, bool isKill) = 0;
  // A weapon hit the object: `attacker` is the firing tank or null when it is gone, `atk` the
  // weapon's attack value truncated to an integer. Tank and crate views apply the hit rules.
  virtual void UnderAttack(GameEntity* attacker, int atk) = 0;
  // The object's world position (world units).
  virtual engine::Vector2 Position() const = 0;
  // Places the object at (x, y).
  virtual void SetPosition(engine::Vector2 value) = 0;
  virtual engine::SceneObject* viewObject() const = 0;
};
