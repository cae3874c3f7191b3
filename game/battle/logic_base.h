#pragma once

#include <string>

#include "engine/core/vector2.h"
#include "game/entity/entity_enums.h"

class Contexts;
class GameEntity;

// Creation of the effect entities the weapons, hits and level-ups ask for: explosions of shells,
// crates, destroyed tanks and missiles, the power-up aura shown on a tank, and the floating
// experience text. Each entity comes from EntityService with the components its view and
// FireSystem need; explosion behaviours come from the object pool by class name. The services
// are reached through the meta context. Each returns the entity made, or null when nothing was.
class LogicBase {
 public:
  // The explosion of shell `e` (its table row's "BoomLogicName" and "ExplodeAssetName") at e's
  // position, carrying e's AttackProp; plays the row's "BoomSound" for the player's shells.
  static GameEntity* CreateBulletBoom(Contexts* contexts, GameEntity* e);
  // The same at `pos`.
  static GameEntity* CreateBulletBoom(Contexts* contexts, GameEntity* e, engine::Vector2 pos);
  // The same at `collision`'s position, or e's when `collision` has none.
  static GameEntity* CreateBulletBoom(Contexts* contexts, GameEntity* e, GameEntity* collision);
  // A broken crate's explosion ("boom_30"); it deals no damage.
  static GameEntity* CreateBoxBoom(Contexts* contexts, engine::Vector2 pos);
  // A destroyed tank's explosion ("boom_31"); it deals no damage.
  static GameEntity* CreateDeadBoom(Contexts* contexts, GameEntity* e);
  // The damaging explosion of missile `e`: 3 x the calling tank's Atk, radius record 10. Only
  // while the missile's Owner is a tank with a round record (else nothing, so no damage).
  static GameEntity* CreateMissileBoom(Contexts* contexts, GameEntity* e,
                                       const std::string& assetName);
  // The aura of a power-up on tank `e`, parented to e's view object so that it moves with the
  // tank; plays its sound. Nothing for a tank without a view, or for ATK and AIRPLANE.
  static GameEntity* CreateBufferEffectEntity(Contexts* contexts, GameEntity* e, BufferType type);
  // A floating text `info` at `pos` (template "FlyScore").
  static GameEntity* CreateFlyScoreEntity(Contexts* contexts, engine::Vector2 pos,
                                          const std::string& info);

  // The aura template and sound of a power-up type; null asset for types without an aura.
  struct BufferEffectLook {
    const char* asset;
    const char* sound;
  };
  static BufferEffectLook BufferEffectLookOf(BufferType type);
};
