/*
 * Swaps between two picture objects as the crate takes hits, leaving the outcome of each hit to
 * HitRules.
 */
#include "game/presentation/box_view.h"

#include "engine/scene/scene_object.h"
#include "game/battle/hit_rules.h"
#include "game/entity/game_entity.h"

void BoxView::Configure(const engine::TemplateFields& fields) {
  boxspr1 = fields.Object("boxspr1");
  boxspr2 = fields.Object("boxspr2");
}

void BoxView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  services = _services;
  if (entity->hasPosition()) SetPosition(entity->position()->value);
  // A reused crate may still show the cracked picture from its last use.
  ShowCracked(false);
}

void BoxView::UnderAttack(GameEntity* attacker, int atk) {
  if (!LinkedAlive() || _services == nullptr) return;
  // Other outcomes leave the picture alone; a crate that is not hurt must not look cracked.
  if (HitRules::BoxUnderAttack(*_services, _gameEntity, attacker, atk) == HitOutcome::Hurt) {
    ShowCracked(true);
  }
}

bool BoxView::cracked() const {
  return boxspr2 != nullptr && boxspr2->activeSelf();
}

void BoxView::ShowCracked(bool isCracked) {
  if (boxspr1 != nullptr) boxspr1->SetActive(!isCracked);
  if (boxspr2 != nullptr) boxspr2->SetActive(isCracked);
}
