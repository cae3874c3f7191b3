/*
 * Turns and tints an aim line from the state of the player's entity, which it reads afresh each
 * frame through the entity service. Link sets the starting place and angle; Update then follows
 * the player or marks the line's own entity Destroyed.
 */
#include "game/presentation/pot_indicator_view.h"

#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/battle/entity_service.h"
#include "game/entity/game_entity.h"
#include "game/shell/services.h"

namespace {

engine::SpriteRenderer* SpriteOf(const engine::TemplateFields& fields, std::string_view key) {
  engine::SceneObject* o = fields.Object(key);
  return o == nullptr ? nullptr : o->GetBehaviour<engine::SpriteRenderer>();
}

}  // namespace

void PotIndicatorView::Configure(const engine::TemplateFields& fields) {
  headSprite = SpriteOf(fields, "headSprite");
  lineSprite = SpriteOf(fields, "lineSprite");
}

// Null when the services, the entity service or the player is missing; callers must check.
GameEntity* PotIndicatorView::Player() const {
  return _service != nullptr && _service->entityService != nullptr ? _service->entityService->player
                                                                   : nullptr;
}

void PotIndicatorView::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  _service = _services;
  sceneObject()->SetLocalPosition(entity->hasPosition() ? entity->position()->value
                                                        : engine::Vector2{});
  GameEntity* player = Player();
  // Sets the angle at link already, so the line does not show its previous rotation until the
  // first Update.
  if (player != nullptr && player->hasBoneAngle()) {
    sceneObject()->SetRotation(player->boneAngle()->value);
  }
}

void PotIndicatorView::Update() {
  if (!LinkedAlive()) return;
  GameEntity* player = Player();
  // The null and enabled checks come first, so components are read only from an existing, enabled
  // player.
  if (player == nullptr || !player->isEnabled() || player->hasDestroyed() ||
      !player->hasPotIndicator()) {
    _gameEntity->AddDestroyed(true);
    return;
  }
  const engine::Color tint = player->hasFire() ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f}
                                               : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  // Either sprite may be null when the template lacks its field.
  if (headSprite != nullptr) headSprite->tint = tint;
  if (lineSprite != nullptr) lineSprite->tint = tint;
  if (player->hasBoneAngle()) sceneObject()->SetRotation(player->boneAngle()->value);
}
