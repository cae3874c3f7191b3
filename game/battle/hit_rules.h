#pragma once

class GameEntity;
class Services;

// What a hit did to its victim, for the struck view to show.
enum class HitOutcome {
  Ignored,    // no victim, or the victim was already destroyed
  Hurt,       // the victim took the hit and lives on (tank: redraw bars and flash; crate: crack)
  Destroyed,  // the victim broke: explosion, drop, award and Destroyed are done
};

// The hit rules of the battle, applied at the moment of contact by the struck view's
// UnderAttack. `attacker` is the firing tank, or null when it is gone; `atk` the weapon's attack
// value truncated to an integer.
namespace HitRules {

// Tank hits. The player's tank takes MaxHp / 5 at in-round level 1, and MaxHp / 4 right after a
// revive until two kills are made, and shakes the camera. The player's shots destroy at once in
// the first two rounds until the first kill, and take half of MaxHp from the third round on
// until two kills (or after a revive until two kills). Death: dead explosion, a power-up box
// half of the time, the attacker's award (Level x 100 exp, Level x 50 score), banners, Destroyed,
// and for the player the round's DEAD state one second later.
HitOutcome TankUnderAttack(Services& services, GameEntity* victim, GameEntity* attacker, int atk);

// Crate hits: every hit counts one whatever `atk` is; the second breaks it (explosion, a
// power-up box half of the time, the attacker's award of the crate's exp and 10 score).
HitOutcome BoxUnderAttack(Services& services, GameEntity* box, GameEntity* attacker, int atk);

// The damage the tank rules deal (steps 1 to 3), without applying it. Exposed for tests.
int TankDamage(GameEntity& victim, GameEntity* attacker, int atk, GameEntity* player);

}  // namespace HitRules
