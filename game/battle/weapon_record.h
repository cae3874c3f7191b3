#pragma once

#include <algorithm>

#include "game/entity/game_entity.h"

// The contact record of a live weapon (its CollisionList component), as the behaviours read it.
namespace WeaponRecord {

// Gives the weapon an empty record (the view's contact check appends to it).
inline void Open(GameEntity* e) {
  static const GameEntityList kNoEntities;
  static const Vector2List kNoPoints;
  if (e->hasCollisionList()) {
    e->collisionList()->list.clear();
    e->collisionList()->posList.clear();
  } else {
    e->AddCollisionList(kNoEntities, kNoPoints);
  }
}

// Removes the record, if any.
inline void Close(GameEntity* e) {
  if (e->hasCollisionList()) e->RemoveCollisionList();
}

// Points the behaviour's two list fields at the record (null without one).
inline void Bind(GameEntity* e, GameEntityList*& list, Vector2List*& posList) {
  CollisionListComponent* record = e->collisionList();
  list = record != nullptr ? &record->list : nullptr;
  posList = record != nullptr ? &record->posList : nullptr;
}

inline bool Contains(const GameEntityList& list, const GameEntity* e) {
  return std::find(list.begin(), list.end(), e) != list.end();
}

}  // namespace WeaponRecord
