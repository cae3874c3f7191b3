/*
 * Flies a plane in towards its owner, fires two missiles, then curves away until it is far enough
 * to be removed. _isDrop splits Update into these two phases. The owner may vanish at any point,
 * so each use checks it first, and the position saved at link stands in for it when measuring the
 * way out. Launch picks the targets and CreateMissile builds one entity for each launch point.
 */
#include "game/presentation/missile_air_plane.h"

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "game/battle/entity_service.h"
#include "game/battle/i_bullet_logic.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/entity/game_entity.h"
#include "game/presentation/pool_service.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

namespace {

bool OwnerPresent(const GameEntity* owner) {
  return owner != nullptr && owner->isEnabled() && owner->hasPosition();
}

}  // namespace

void MissileAirPlane::Link(GameEntity* entity) {
  MovingView::Link(entity);
  if (p0 == nullptr) p0 = sceneObject()->FindChild("p0");
  if (p1 == nullptr) p1 = sceneObject()->FindChild("p1");
  GameEntity* owner = entity->hasAirMissilePlane() ? entity->airMissilePlane()->owner : nullptr;
  // Where the plane measures its departure from once the owner is gone; without an owner at link
  // it is the plane's own starting position.
  pos = OwnerPresent(owner) ? owner->position()->value : sceneObject()->position();
  _list.clear();
  _isDrop = false;
  // Rolled once per flight: the sign picks the side of the turn, and a value near 0 leaves the
  // path almost straight.
  dir = engine::Random::Shared().Range(-2.0f, 2.0f);
  if (entity->hasAngle()) Turn(entity->angle()->value);
}

void MissileAirPlane::UnLink() {
  _list.clear();
  MovingView::UnLink();
}

void MissileAirPlane::Update() {
  if (!LinkedAlive()) return;
  WritePosition();
  GameEntity* plane = _gameEntity;
  // The component is removed when the flight ends, so later frames stop here. Launch also relies
  // on this check, since CreateMissile reads the owner from the component.
  if (!plane->hasAirMissilePlane()) return;
  GameEntity* owner = plane->airMissilePlane()->owner;
  const engine::Vector2 here = sceneObject()->position();

  if (!_isDrop) {
    CameraService* camera = _services != nullptr ? _services->cameraService : nullptr;
    // Outside the map the approach simply continues; without a camera service this test is
    // skipped.
    if (camera != nullptr && !camera->CheckInMap(here)) return;
    // If the owner is gone, the plane moves on to the leaving phase without firing.
    if (OwnerPresent(owner)) {
      if (engine::Vector2::Distance(here, owner->position()->value) > kReach) return;
      Launch(owner);
    }
    // Set after the launch, so the missiles are fired once per link.
    _isDrop = true;
    return;
  }

  // The turn is added per frame, not per second: with dir 1.5 an angle of 10 becomes 11.5, then
  // 13.
  const float angle = (plane->hasAngle() ? plane->angle()->value : 0.0f) + dir;
  plane->ReplaceAngle(angle);
  Turn(angle);
  // A living owner is followed as it moves, so the distance is to where it is now.
  const engine::Vector2 from = OwnerPresent(owner) ? owner->position()->value : pos;
  if (engine::Vector2::Distance(here, from) >= kLeaveDistance) {
    plane->RemoveAirMissilePlane();
    plane->AddDestroyed(true);
  }
}

void MissileAirPlane::Launch(GameEntity* owner) {
  GameEntity* first = nullptr;
  GameEntity* second = nullptr;
  EntityService* entities = _services != nullptr ? _services->entityService : nullptr;
  if (entities != nullptr && entities->_activeVehicleGroup != nullptr) {
    Contexts* contexts = _services->contexts;
    first = entities->SearchEntityByDistance(contexts, owner, *entities->_activeVehicleGroup,
                                             kReach, nullptr);
    second = entities->SearchEntityByDistance(contexts, owner, *entities->_activeVehicleGroup,
                                              kReach, first);
    // With a single vehicle in reach both missiles go for it. With none, both targets stay null
    // and CreateMissile aims at a point instead.
    if (second == nullptr) second = first;
  }
  _list = {first, second};
  engine::SceneObject* points[2] = {p0, p1};
  for (std::size_t i = 0; i < 2; ++i) CreateMissile(points[i], _list[i]);
}

void MissileAirPlane::CreateMissile(engine::SceneObject* from, GameEntity* target) {
  if (_services == nullptr || _services->entityService == nullptr) return;
  GameEntity* owner = _gameEntity->airMissilePlane()->owner;
  GameEntity* e = _services->entityService->CreateEmptyEntity();
  // A template without this launch point fires from the plane's own position.
  e->AddPosition(from != nullptr ? from->position() : sceneObject()->position());
  e->AddAngle(_gameEntity->hasAngle() ? _gameEntity->angle()->value : 0.0f);
  e->AddTempAsset("bullet_3");
  engine::SceneObject* layer =
      _services->uiManager != nullptr ? _services->uiManager->objLayer : nullptr;
  e->AddViewParent(layer);
  // Stays null when the owner is gone or has no view; the missile is created all the same.
  engine::SceneObject* ownerObject = nullptr;
  if (owner != nullptr && owner->isEnabled() && owner->hasView() &&
      owner->view()->instance != nullptr) {
    ownerObject = owner->view()->instance->viewObject();
  }
  e->AddOwner(owner, ownerObject);
  // The target's current position is stored beside the entity. Without a usable target the missile
  // gets a point from the camera service, or the saved owner position when there is no such
  // service.
  if (target != nullptr && target->hasPosition()) {
    e->AddTarget(target, target->position()->value);
  } else {
    const engine::Vector2 point =
        _services->cameraService != nullptr ? _services->cameraService->GetPositon2() : pos;
    e->AddTarget(nullptr, point);
  }
  // Without a pool service the bullet component is added with null logic.
  IBulletLogic* logic = _services->poolService != nullptr
                            ? _services->poolService->Spawn<IBulletLogic>("MissileBulletLogic")
                            : nullptr;
  e->AddBullet(AttackState::START, logic);
}
