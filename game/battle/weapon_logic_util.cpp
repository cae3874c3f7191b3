/*
 * Null-tolerant access to the services a weapon behaviour needs. ServicesOf may return null and
 * the helpers taking a container accept that, so callers can pass its result straight on without
 * testing it first.
 */
#include "game/battle/weapon_logic_util.h"

#include "engine/scene/scene_object.h"
#include "game/battle/view_access.h"
#include "game/camera/camera_service.h"
#include "game/entity/contexts.h"
#include "game/presentation/pool_service.h"
#include "game/presentation/sound_service.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

namespace WeaponLogicUtil {

Services* ServicesOf(Contexts* contexts) {
  if (contexts == nullptr || !contexts->meta.hasServices()) return nullptr;
  return contexts->meta.services()->instance;
}

engine::SceneObject* ObjLayer(Services* services) {
  if (services == nullptr || services->uiManager == nullptr) return nullptr;
  return services->uiManager->objLayer;
}

bool InView(Services* services, engine::Vector2 pos) {
  // With no camera to ask, every point counts as visible, so checks built on this do not suppress
  // anything.
  if (services == nullptr || services->cameraService == nullptr) return true;
  return services->cameraService->CheckInCamera(pos);
}

void MarkDestroyed(GameEntity* e) {
  // The test lets several causes end the same entity before it is recycled; only the first adds
  // the component.
  if (e != nullptr && !e->hasDestroyed()) e->AddDestroyed(true);
}

int ViewIdentity(const GameEntity* e) {
  // A null entity and an entity without a view object both give 0, so 0 identifies nobody.
  if (e == nullptr) return 0;
  engine::SceneObject* object = ViewObjectOf(*e);
  return object != nullptr ? object->instanceId() : 0;
}

void PlaySound(Services* services, const std::string& name) {
  if (name.empty() || services == nullptr || services->soundService == nullptr) return;
  services->soundService->PlayEffect(name);
}

BaseItem* SpawnLogic(Services* services, const std::string& name) {
  if (services == nullptr || services->poolService == nullptr) return nullptr;
  return services->poolService->Spawn(name);
}

}  // namespace WeaponLogicUtil
