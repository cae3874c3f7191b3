/*
 * Shows a trail sprite that fades out and then ends its entity. Link resets the opacity, picks the
 * picture from the entity's config row and places the object; each FixedUpdate lowers the opacity
 * until it reaches zero and the entity is marked Destroyed.
 */
#include "game/presentation/tail.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/entity/game_entity.h"
#include "game/presentation/view_service.h"
#include "game/shell/services.h"

namespace {

// The table's "ID" as text, whether the row stores it as a number or a string.
std::string IdText(ConfigRow row) {
  // A null row, a non-object or a missing ID gives empty text.
  if (row == nullptr || !row->is_object() || !row->contains("ID")) return {};
  const nlohmann::ordered_json& id = (*row)["ID"];
  if (id.is_number_integer()) return std::to_string(id.get<long long>());
  // Casting drops the fraction, so a stored 7.0 becomes "7" and not "7.000000".
  if (id.is_number()) return std::to_string(static_cast<long long>(id.get<double>()));
  if (id.is_string()) return id.get<std::string>();
  return {};
}

}  // namespace

engine::SpriteRenderer* Tail::Sprite() {
  // Looked up once and cached, since FixedUpdate asks for it on each step.
  if (sprite_ == nullptr)
    sprite_ = sceneObject()->GetBehaviourInChildren<engine::SpriteRenderer>(true);
  return sprite_;
}

void Tail::Link(GameEntity* entity) {
  ViewControler::Link(entity);
  _alpha = 1.0f;
  dealInterval = 1.0f / 60.0f;
  engine::SpriteRenderer* sprite = Sprite();
  if (sprite != nullptr) {
    sprite->alpha = 1.0f;
    if (_services != nullptr && _services->viewService != nullptr && entity->hasConfigData()) {
      // An ID of 3 asks for "trail_3"; when no picture is found the sprite keeps its current one.
      const std::string* picture = _services->viewService->GetSprite(
          "trail", "trail_" + IdText(entity->configData()->value));
      if (picture != nullptr) sprite->SetPicture(*picture);
    }
  }
  if (entity->hasPosition()) SetPosition(entity->position()->value);
  if (entity->hasAngle()) sceneObject()->SetRotation(entity->angle()->value);
}

void Tail::FixedUpdate() {
  if (!LinkedAlive()) return;
  _alpha = std::max(0.0f, _alpha - dealInterval);
  if (_alpha < 1e-4f) _alpha = 0.0f;  // sixty steps of 1/60 end at 0, whatever the rounding
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->alpha = _alpha;
  if (_alpha <= 0.0f) _gameEntity->AddDestroyed(true);
}
