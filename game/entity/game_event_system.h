#pragma once

#include <vector>

#include "engine/ecs/matcher.h"
#include "engine/ecs/reactive_system.h"
#include "game/entity/contexts.h"

// The shape shared by the game's change-event systems. Per frame it delivers, for each entity
// whose source component was added or replaced since the last run (each entity once, in the order
// of its first change), one call per registered listener with the component's value at the time
// the system runs.
//
// - Filter: the entity still has the source and the listener component.
// - Delivery round: the source record and the listener list are copied into buffers owned by the
//   system (reused, so steady-state delivery allocates nothing), then each listener is called in
//   registration order. Listeners may add or remove listeners meanwhile; the round in progress
//   uses the copy. An entity that lost either component during an earlier round of the same run
//   is skipped.
// - Changes made by listeners are collected for the next run (the collector is cleared before
//   delivery). An exception from a listener propagates; the rest of this run's deliveries are
//   dropped.
template <typename TSource, typename TListenerComponent, typename TListener>
class GameEventSystem : public engine::ecs::ReactiveSystem<GameEntity> {
 public:
  GameEventSystem(Contexts& contexts, const engine::ecs::Matcher& source, int sourceIndex,
                  int listenerIndex)
      : engine::ecs::ReactiveSystem<GameEntity>(contexts.game, source),
        sourceIndex_(sourceIndex),
        listenerIndex_(listenerIndex) {}

 protected:
  virtual void Deliver(GameEntity& entity, TListener& listener, const TSource& c) = 0;

  bool Filter(GameEntity& entity) override {
    return entity.HasComponent(sourceIndex_) && entity.HasComponent(listenerIndex_);
  }

  void ExecuteCollected(std::vector<GameEntity*>& entities) override {
    for (GameEntity* entity : entities) {
      auto* source = entity->Get<TSource>(sourceIndex_);
      auto* listeners = entity->Get<TListenerComponent>(listenerIndex_);
      if (source == nullptr || listeners == nullptr) continue;
      snapshot_ = *source;
      buffer_.assign(listeners->value.begin(), listeners->value.end());
      for (TListener* listener : buffer_) Deliver(*entity, *listener, snapshot_);
    }
  }

 private:
  int sourceIndex_;
  int listenerIndex_;
  TSource snapshot_;
  std::vector<TListener*> buffer_;
};
