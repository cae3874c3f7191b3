#pragma once

#include <string>

#include "engine/core/vector2.h"
#include "game/entity/entity_types.h"

// Listener interfaces of the game's change events. A view or screen registers on an entity
// (AddXListener) and is called once per frame, from the event systems, with the latest value of
// the source component. `entity` is the entity whose component changed. The listener may add or
// remove listeners (itself included) during the call.

class IAngleListener {
 public:
  virtual ~IAngleListener() = default;
  virtual void OnAngle(GameEntity* entity, float value) = 0;
};

class IAnimalNameListener {
 public:
  virtual ~IAnimalNameListener() = default;
  virtual void OnAnimalName(GameEntity* entity, const std::string& value, bool isLoop) = 0;
};

class IBoneAngleListener {
 public:
  virtual ~IBoneAngleListener() = default;
  virtual void OnBoneAngle(GameEntity* entity, float value) = 0;
};

class IConfigDataListener {
 public:
  virtual ~IConfigDataListener() = default;
  virtual void OnConfigData(GameEntity* entity, ConfigRow value) = 0;
};

class ILevelUpListener {
 public:
  virtual ~ILevelUpListener() = default;
  virtual void OnLevelUp(GameEntity* entity, int value) = 0;
};

class IMoveToPositionListener {
 public:
  virtual ~IMoveToPositionListener() = default;
  virtual void OnMoveToPosition(GameEntity* entity, engine::Vector2 value, float speed) = 0;
};

class IMoveTowardAngleListener {
 public:
  virtual ~IMoveTowardAngleListener() = default;
  virtual void OnMoveTowardAngle(GameEntity* entity, float angle, float speed) = 0;
};

class IRotateToAngleListener {
 public:
  virtual ~IRotateToAngleListener() = default;
  virtual void OnRotateToAngle(GameEntity* entity, float angle) = 0;
};

class ISkinNameListener {
 public:
  virtual ~ISkinNameListener() = default;
  virtual void OnSkinName(GameEntity* entity, const std::string& value) = 0;
};

class IUpdateGameTimeListener {
 public:
  virtual ~IUpdateGameTimeListener() = default;
  virtual void OnUpdateGameTime(GameEntity* entity, bool value) = 0;
};

class IUpdateGameViewUIListener {
 public:
  virtual ~IUpdateGameViewUIListener() = default;
  virtual void OnUpdateGameViewUI(GameEntity* entity, GameEntity* player,
                                  engine::ecs::Group* group) = 0;
};

class IUpdateVehicleUIListener {
 public:
  virtual ~IUpdateVehicleUIListener() = default;
  virtual void OnUpdateVehicleUI(GameEntity* entity, bool isUnderAttack) = 0;
};
