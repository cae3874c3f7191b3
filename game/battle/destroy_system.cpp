#include "game/battle/destroy_system.h"

#include "game/battle/battle_pools.h"
#include "game/battle/entity_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/profile/user_data.h"
#include "game/shell/game_trace.h"
#include "game/shell/services.h"

DestroySystem::DestroySystem(Contexts* contexts, Services* services)
    : ReactiveSystem(contexts->game, GameMatcher::Destroyed(), engine::ecs::GroupEvent::Added),
      contexts_(contexts),
      services_(services) {}

Services* DestroySystem::services() {
  if (services_ == nullptr && contexts_->meta.hasServices()) {
    services_ = contexts_->meta.services()->instance;
  }
  return services_;
}

bool DestroySystem::Filter(GameEntity& entity) {
  return entity.hasDestroyed();
}

void DestroySystem::ExecuteCollected(std::vector<GameEntity*>& entities) {
  Services* s = services();
  for (GameEntity* e : entities) {
    if (!e->hasDestroyed()) continue;  // recycled by an earlier entity's step
    GameTrace::Recycled(e);
    if (e->hasTempAsset()) e->RemoveTempAsset();
    if (e->hasVehiclePlayingData()) {
      if (!e->isPlayerVehicle() && e->vehiclePlayingData()->value != nullptr) {
        UserData::GetInstance().DestroyAIData(e->vehiclePlayingData()->value);
      }
      e->RemoveVehiclePlayingData();
    }
    if (e->hasBulletData()) {
      BattlePools::ReturnBulletData(s, e->bulletData()->gameData);
      e->RemoveBulletData();
    }
    if (e->hasBullet()) {
      BattlePools::ReturnBulletLogic(s, e->bullet()->logic);
      e->RemoveBullet();
    }
    if (e->hasBoom()) {
      BattlePools::ReturnBoomLogic(s, e->boom()->logic);
      e->RemoveBoom();
    }
    if (e->hasPot()) {
      // A muzzle flash cleared with the field at a round's end never reaches its own end step:
      // its behaviour comes back here, as a shell's and an explosion's do.
      BattlePools::ReturnPotLogic(s, e->pot()->logic);
      e->RemovePot();
    }
    if (e->hasAIAttackLogic()) {
      BattlePools::ReturnAINode(s, e->aIAttackLogic()->logic);
      e->RemoveAIAttackLogic();
    }
    if (e->hasAIBrainLogic()) {
      // The brain's end step cancels its path request and returns it to the pool itself.
      BattlePools::EndBrain(*contexts_, *e, e->aIBrainLogic()->logic);
    }
    if (e->hasTrail()) {
      // The pool owns every behaviour object: one dropped with the components would never be
      // handed out again, and every opponent's death would leave one more behind.
      BattlePools::ReturnPotLogic(s, e->trail()->logic);
      e->RemoveTrail();
    }
    if (s != nullptr && s->entityService != nullptr) s->entityService->DestroyEntity(e);
  }
}
