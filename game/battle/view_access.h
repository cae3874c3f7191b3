#pragma once

class GameEntity;
class Services;
namespace engine {
class SceneObject;
}

// The few things the battle rules need from an entity's world view, in one place.

// The scene object of the entity's view, or null when it has none.
engine::SceneObject* ViewObjectOf(const GameEntity& e);
// Hands the entity's view back to the view pools (ViewService::UnloadView); nothing without a
// view or a view service.
void UnloadViewOf(Services* services, GameEntity& e);
// The attacker view's AddExpAndScore (the tank view applies the award rules).
void AwardThroughView(GameEntity& tank, int exp, int score, bool isKill);
