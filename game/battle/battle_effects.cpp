#include "game/battle/battle_effects.h"

#include "game/screens/ui_manager.h"
#include "game/screens/ui_type.h"

namespace BattleEffects {

// The effect factory lands with the weapons; until then the explosions, texts and auras have
// no picture.
void DeadBoom(GameEntity&) {}
void BoxBoom(GameEntity&) {}
void FlyScore(engine::Vector2, const std::string&) {}
void BufferEffect(GameEntity&, BufferType) {}

void KillBanner(const std::string&, const std::string&, bool) {
  UIManager::ShowUI(UIType::FlyKill);
}

void KillEffect() {
  UIManager::ShowUI(UIType::KillEffectView);
}

}  // namespace BattleEffects
