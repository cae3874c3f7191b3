#pragma once

#include <string>

#include "engine/core/vector2.h"
#include "game/entity/entity_enums.h"

class GameEntity;
class Services;

// The effects and screens the hit, award and level rules ask for, gathered in one seam so that
// the rules read as the rules: explosions, floating texts and power-up auras come from the
// effect factory (LogicBase), banners from the screen manager.
namespace BattleEffects {

// The tank-death explosion at `victim`.
void DeadBoom(GameEntity& victim);
// The crate explosion at `box`.
void BoxBoom(GameEntity& box);
// A floating text at `pos` (world units).
void FlyScore(engine::Vector2 pos, const std::string& text);
// A power-up effect (the level-up aura, a revive's multi-weapon and speed) on `tank`.
void BufferEffect(GameEntity& tank, BufferType type);
// The kill banner: killer's and victim's names; `isPlayer` when the player's tank died.
void KillBanner(const std::string& killerName, const std::string& deadName, bool isPlayer);
// The kill-streak screen after one of the player's kills.
void KillEffect();

}  // namespace BattleEffects
