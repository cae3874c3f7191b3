/*
 * Turns one contact into damage and, when it is fatal, into the whole chain of consequences. Each
 * entry point first rejects victims that cannot be hit, lowers the hit points, and returns early
 * while some remain. The fatal path then shows the explosion, draws the drop, pays the attacker
 * and marks the victim Destroyed last. That mark is what makes later hits on the same entity
 * Ignored, so a kill pays once. The player is recognised by comparing pointers with the entity
 * service's player, which may be null.
 */
#include "game/battle/hit_rules.h"

#include <string>

#include "engine/core/random.h"
#include "game/battle/battle_effects.h"
#include "game/battle/entity_service.h"
#include "game/battle/view_access.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_service.h"
#include "game/entity/game_entity.h"
#include "game/profile/user_data.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"

namespace HitRules {
namespace {

// Where a destroyed thing's drop appears: its view's position when it shows, else its own.
engine::Vector2 DropPosition(GameEntity& e) {
  if (engine::SceneObject* object = ViewObjectOf(e)) return object->position();
  return e.hasPosition() ? e.position()->value : engine::Vector2{};
}

// Half of all destroyed tanks and crates leave a power-up box, of the kind the draw names.
void MaybeDropBufferBox(Services& services, engine::Vector2 at) {
  // One draw decides both whether a box drops and which kind: 37 passes the test and is handed on
  // as 37, while 50 to 99 drop nothing.
  int per = engine::Random::Shared().Range(0, 100);
  if (per < 50 && services.entityService != nullptr) {
    services.entityService->CreateBufferBoxEntiy(at, per);
  }
}

}  // namespace

// Starts from the weapon's value and lets the special cases replace it; the attacker's case comes
// second and so wins over the victim's. The victim must have a round record, which TankUnderAttack
// checks beforehand.
int TankDamage(GameEntity& victim, GameEntity* attacker, int atk, GameEntity* player) {
  const TempTankData& r = *victim.vehiclePlayingData()->value;
  const UserData& profile = UserData::GetInstance();
  int damage = atk;
  bool relifeGrace = profile.isRelife && profile.relifeKill <= 1;
  if (&victim == player) {
    if (r.Level == 1) {
      // Integer division drops the remainder: a MaxHp of 104 gives 20.
      damage = r.MaxHp / 5;
    } else if (relifeGrace) {
      damage = r.MaxHp / 4;
    }
  }
  // The null test matters because the player may be null too, and a shell without a firer would
  // then count as the player's.
  if (attacker != nullptr && attacker == player) {
    int playerKills = profile.playerData.Kill;
    if (profile.localData.PlayTimes < 2) {
      // Exactly the remaining health, so Hp lands on 0 whatever the weapon; after the first kill
      // the weapon's own value applies.
      if (playerKills <= 0) damage = r.Hp;
    } else if (playerKills < 2 || relifeGrace) {
      damage = r.MaxHp / 2;
    }
  }
  return damage;
}

HitOutcome TankUnderAttack(Services& services, GameEntity* victim, GameEntity* attacker, int atk) {
  if (victim == nullptr || victim->hasDestroyed() || !victim->hasVehiclePlayingData() ||
      victim->vehiclePlayingData()->value == nullptr) {
    return HitOutcome::Ignored;
  }
  TempTankData& r = *victim->vehiclePlayingData()->value;
  UserData& profile = UserData::GetInstance();
  GameEntity* player = services.entityService != nullptr ? services.entityService->player : nullptr;
  bool victimIsPlayer = victim == player;

  // Computed before Hp changes, because one of the rules reads the current Hp.
  int damage = TankDamage(*victim, attacker, atk, player);
  if (victimIsPlayer && services.cameraService != nullptr) services.cameraService->DoShake();

  // Hp is not clamped, so it can go negative; zero already counts as dead.
  r.Hp -= damage;
  GameTrace::Hit(attacker, victim, damage, r.Hp, r.MaxHp);
  if (r.Hp > 0) return HitOutcome::Hurt;

  BattleEffects::DeadBoom(*victim);
  MaybeDropBufferBox(services, DropPosition(*victim));
  if (attacker != nullptr) {
    AwardThroughView(*attacker, r.Level * 100, r.Level * 50, true);
    if (attacker == player) {
      BattleEffects::KillBanner("You", r.UserName, false);
      BattleEffects::FlyScore(victim->hasPosition() ? victim->position()->value : engine::Vector2{},
                              "+" + std::to_string(r.Level * 100) + " exp");
    } else if (victimIsPlayer) {
      const TempTankData* killer = attacker->hasVehiclePlayingData()
                                       ? attacker->vehiclePlayingData()->value
                                       : nullptr;
      // A killer without a round record has no name to show, so the banner falls back to a general
      // one.
      BattleEffects::KillBanner(killer != nullptr ? killer->UserName : std::string("Enemy"), "You",
                                true);
    }
  } else if (victimIsPlayer) {
    BattleEffects::KillBanner("Enemy", "You", true);
  }
  victim->AddDestroyed(true);
  GameTrace::Destroyed(victim, attacker);
  if (victimIsPlayer) {
    profile.deadDelay = 1.0f;
    profile.state = PlayerState::DEAD;
  }
  return HitOutcome::Destroyed;
}

HitOutcome BoxUnderAttack(Services& services, GameEntity* box, GameEntity* attacker, int) {
  if (box == nullptr || box->hasDestroyed() || !box->hasBox()) return HitOutcome::Ignored;
  BoxComponent* crate = box->box();
  crate->hp -= 1;
  GameTrace::Hit(attacker, box, 1, crate->hp, 2);
  if (crate->hp > 0) return HitOutcome::Hurt;

  // Position and exp are read up front because the drop, the award and the floating text below
  // share them.
  engine::Vector2 at = box->hasPosition() ? box->position()->value : engine::Vector2{};
  int exp = crate->exp;
  BattleEffects::BoxBoom(*box);
  MaybeDropBufferBox(services, at);
  if (attacker != nullptr) {
    AwardThroughView(*attacker, exp, 10, false);
    GameEntity* player =
        services.entityService != nullptr ? services.entityService->player : nullptr;
    if (attacker == player) BattleEffects::FlyScore(at, "+" + std::to_string(exp) + " exp");
  }
  box->AddDestroyed(true);
  GameTrace::Destroyed(box, attacker);
  return HitOutcome::Destroyed;
}

}  // namespace HitRules
