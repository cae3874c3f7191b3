/*
 * Drives the view of an air-drop plane: each update writes its position, ends the flight near the
 * end point, and otherwise tries to create one San entity near the drop point. A failed drop test
 * simply returns, so the drop is tried again on later updates while the plane is in reach. Link
 * clears _isDrop, so a view linked again can drop again.
 */
#include "game/presentation/air_plane.h"

#include "engine/core/random.h"
#include "engine/ecs/group.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world.h"
#include "game/battle/entity_service.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_entity.h"
#include "game/entity/game_matcher.h"
#include "game/shell/services.h"

void AirPlane::Link(GameEntity* entity) {
  MovingView::Link(entity);
  _isDrop = false;
  if (_BufferboxGroup == nullptr) {
    Contexts* contexts = _services != nullptr && _services->contexts != nullptr
                             ? _services->contexts
                             : &Contexts::sharedInstance();
    _BufferboxGroup = contexts->game.GetGroup(GameMatcher::BufferBox());
  }
}

bool AirPlane::GroundIsFree(engine::Vector2 at) {
  engine::World* w = world();
  // Without a world there is nothing to overlap, so the ground counts as free.
  if (w == nullptr) return true;
  return w->physics().OverlapCircle(at, kFreeRadius, _BufferBoxColliders) == 0;
}

void AirPlane::Update() {
  if (!LinkedAlive()) return;
  WritePosition();
  GameEntity* plane = _gameEntity;
  if (!plane->hasAirDropPlane()) return;
  const engine::Vector2 here = sceneObject()->position();
  const AirDropPlaneComponent& line = *plane->airDropPlane();
  if (engine::Vector2::Distance(here, line.endPos) <= kEndReach) {
    plane->RemoveAirDropPlane();
    plane->AddDestroyed(true);
    // Must return here: line refers to the component that was just removed.
    return;
  }
  if (_isDrop || (_BufferboxGroup != nullptr && _BufferboxGroup->count() > kMaxBoxes)) return;
  if (engine::Vector2::Distance(here, line.position) > kDropReach) return;
  if (_services == nullptr || _services->entityService == nullptr) return;
  if (_services->cameraService != nullptr && !_services->cameraService->CheckInMap(here)) return;
  if (!GroundIsFree(here)) return;
  const int p = engine::Random::Shared().Range(0, 100);
  if (p > 50) return;  // rolls again next frame
  GameEntity* san = _services->entityService->CreateSanEntity(here);
  // The roll is used twice: it decides the drop and is stored on the new entity, so the stored
  // value is at most 50.
  if (san != nullptr) san->AddAirSanPlane(p);
  // Set even when no entity came back, so a flight calls CreateSanEntity at most once.
  _isDrop = true;
}
