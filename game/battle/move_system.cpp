/*
 * Advances everything that has a heading or a speed, once per frame while the game is PLAYING or
 * OVER, then points the camera. Headings are published first, positions second and the camera
 * last. Both walks share one snapshot buffer, so the second may only fill it after the first has
 * finished. Missing services stop only the camera part; movement goes on without them.
 */
#include "game/battle/move_system.h"

#include "engine/core/time.h"
#include "engine/ecs/group.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/battle/entity_service.h"
#include "game/battle/view_access.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_matcher.h"
#include "game/shell/game_controler.h"
#include "game/shell/services.h"

namespace {

// An entity without the Active component counts as inactive and is neither turned nor moved.
bool IsActive(const GameEntity& e) {
  return e.hasActive() && e.active()->value;
}

}  // namespace

MoveSystem::MoveSystem(Contexts* contexts, Services* services)
    : _contexts(contexts), _services(services) {
  _Rotation_Group = contexts->game.GetGroup(GameMatcher::Angle());
  _Move_Group = contexts->game.GetGroup(GameMatcher::Speed());
  _AIvehicleGroup = contexts->game.GetGroup(GameMatcher::AI());
}

Services* MoveSystem::services() {
  if (_services == nullptr && _contexts->meta.hasServices()) {
    _services = _contexts->meta.services()->instance;
  }
  return _services;
}

float MoveSystem::EffectiveSpeed(float speed, float addValue) {
  float sum = speed + addValue;
  return sum < 1.0f ? 5.0f : sum;
}

void MoveSystem::Execute() {
  GameControler* controller = GameControler::GetInstance();
  if (controller == nullptr) return;
  GameState state = controller->gameState();
  if (state != GameState::PLAYING && state != GameState::OVER) return;
  Services* s = services();
  float dt = engine::Time::Shared().deltaTime();

  // Headings: every frame, also when unchanged, so that the views' heading listeners run.
  // The groups are walked as snapshots: listeners may change components on the way.
  _Rotation_Group->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    // Tested again for each entity, because a listener run for an earlier one may have changed
    // this one since the snapshot.
    if (e->hasDestroyed() || !e->hasAngle() || !e->hasView() || !IsActive(*e)) continue;
    e->ReplaceRotateToAngle(e->angle()->value);
  }

  _Move_Group->GetEntities(buffer_);
  for (GameEntity* e : buffer_) {
    if (e->hasDestroyed() || !e->hasSpeed() || !IsActive(*e) || !e->hasPosition()) continue;
    float add = e->hasSpeedTool() ? e->speedTool()->addValue : 0.0f;
    float speed = EffectiveSpeed(e->speed()->value, add);
    float angle = e->hasAngle() ? e->angle()->value : 0.0f;
    float step = speed * dt;
    // Heading 0 points along +y. A speed of 6 with a frame time of 0.02 gives a step of 0.12
    // units.
    engine::Vector2 next =
        e->position()->value + engine::Rotate(engine::Vector2{0.0f, 1.0f}, angle) * step;
    if (e->hasView()) {
      // With a view the move is only requested and Position is not written here; without one there
      // is nobody to ask, so Position changes directly.
      e->ReplaceMoveToPosition(next, step);
    } else {
      e->ReplacePosition(next);
    }
  }

  if (s == nullptr || s->cameraService == nullptr || s->entityService == nullptr) return;
  CameraService& camera = *s->cameraService;
  GameEntity* player = s->entityService->player;
  if (player != nullptr) {
    // The view's object comes first, since Position is not updated here for an entity with a view.
    // If neither exists, the last look-at point stays.
    engine::SceneObject* object = player->hasView() ? ViewObjectOf(*player) : nullptr;
    if (object != nullptr) {
      camera.cameraLookAtPosition = object->position();
    } else if (player->hasPosition()) {
      camera.cameraLookAtPosition = player->position()->value;
    }
    camera.Follow();
  } else if (_AIvehicleGroup->count() > 0) {
    // Without a player the camera follows only once per intervalTime, and the look-at point is
    // left as it is. The timer restarts at zero, dropping any excess.
    TempTime += dt;
    if (TempTime >= intervalTime) {
      TempTime = 0.0f;
      camera.Follow();
    }
  }
}
