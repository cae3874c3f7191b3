/*
 * Passes each request on to the effect factory, with the shared contexts, or to the screen
 * manager. Nothing is kept here between calls.
 */
#include "game/battle/battle_effects.h"

#include "game/battle/logic_base.h"
#include "game/entity/contexts.h"
#include "game/entity/game_entity.h"
#include "game/screens/fly_kill.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_type.h"

namespace BattleEffects {

void DeadBoom(GameEntity& victim) {
  LogicBase::CreateDeadBoom(&Contexts::sharedInstance(), &victim);
}

void BoxBoom(GameEntity& box) {
  // A crate without a position explodes at the default vector instead of reading a missing
  // component.
  engine::Vector2 at = box.hasPosition() ? box.position()->value : engine::Vector2{};
  LogicBase::CreateBoxBoom(&Contexts::sharedInstance(), at);
}

void FlyScore(engine::Vector2 pos, const std::string& text) {
  LogicBase::CreateFlyScoreEntity(&Contexts::sharedInstance(), pos, text);
}

void BufferEffect(GameEntity& tank, BufferType type) {
  LogicBase::CreateBufferEffectEntity(&Contexts::sharedInstance(), &tank, type);
}

void KillBanner(const std::string& killerName, const std::string& deadName, bool isPlayer) {
  // The screen is shown before it is looked up, so that there is one to fill; if the lookup gives
  // null, the names are dropped.
  UIManager::ShowUI(UIType::FlyKill);
  if (auto* notice = UIManager::GetUI<FlyKill>(UIType::FlyKill)) {
    notice->SetData(killerName, deadName, isPlayer);
  }
}

void KillEffect() {
  UIManager::ShowUI(UIType::KillEffectView);
}

}  // namespace BattleEffects
