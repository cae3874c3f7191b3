#include "game/battle/view_access.h"

#include "game/battle/exp_award.h"
#include "game/entity/game_entity.h"

// The world views join with the presentation layer; until then an entity has no view object to
// report and nothing to unload, and the award goes straight to the tank.
engine::SceneObject* ViewObjectOf(const GameEntity&) {
  return nullptr;
}

void UnloadViewOf(Services*, GameEntity&) {}

void AwardThroughView(GameEntity& tank, int exp, int score, bool isKill) {
  AddExpAndScore(&tank, exp, score, isKill);
}
