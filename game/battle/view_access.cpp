#include "game/battle/view_access.h"

#include "game/battle/exp_award.h"
#include "game/entity/game_entity.h"
#include "game/presentation/i_view_controller.h"
#include "game/presentation/view_service.h"
#include "game/shell/services.h"

engine::SceneObject* ViewObjectOf(const GameEntity& e) {
  if (!e.hasView() || e.view()->instance == nullptr) return nullptr;
  return e.view()->instance->viewObject();
}

void UnloadViewOf(Services* services, GameEntity& e) {
  if (!e.hasView()) return;
  if (services != nullptr && services->viewService != nullptr) {
    services->viewService->UnloadView(&e, e.view()->instance);
  }
}

void AwardThroughView(GameEntity& tank, int exp, int score, bool isKill) {
  // The award is the tank view's; a tank without a view (a test, a tool) takes it directly.
  if (tank.hasView() && tank.view()->instance != nullptr) {
    tank.view()->instance->AddExpAndScore(exp, score, isKill);
  } else {
    AddExpAndScore(&tank, exp, score, isKill);
  }
}
