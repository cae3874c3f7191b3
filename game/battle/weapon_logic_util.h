#pragma once

#include <string>

#include "engine/core/vector2.h"

class Contexts;
class GameEntity;
class Services;
class BaseItem;
namespace engine {
class SceneObject;
}

// Small helpers shared by the weapon behaviours and the effect factory.
namespace WeaponLogicUtil {

// The container published in the meta context, or null.
Services* ServicesOf(Contexts* contexts);
// The world layer that world views are placed under (null without a screen manager).
engine::SceneObject* ObjLayer(Services* services);
// On screen by the camera's test; true when there is no camera service.
bool InView(Services* services, engine::Vector2 pos);
// Adds Destroyed(true) unless the entity has it already.
void MarkDestroyed(GameEntity* e);
// The identity number of the entity's view object (a tank's identity in attacks); 0 when it has
// no view object.
int ViewIdentity(const GameEntity* e);
// Plays an effect when `name` is not empty and there is a sound service.
void PlaySound(Services* services, const std::string& name);
// An object of class `name` from the pool (null without a pool service).
BaseItem* SpawnLogic(Services* services, const std::string& name);

}  // namespace WeaponLogicUtil
