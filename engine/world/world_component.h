#pragma once

#include "engine/scene/behaviour.h"

namespace engine {

class World;

// Base of the parts that join a scene object to its World (sprites, bodies, colliders,
// skeletons, particles, trails, labels). It finds the World when it first goes live and keeps
// it until it is destroyed or the World goes away, whichever comes first.
//
// Lifecycle as the subclasses see it:
//   OnAttach   each time it goes live (enabled, object active in the hierarchy)
//   OnDetach   each time it stops being live, and before it is destroyed
//   PreStep / PostStep   around every physics step, while live
//   SyncDraw   once per frame in the Draw stage, while live
//   OnWorldGone          the World was destroyed first: forget every handle, touch nothing
class WorldComponent : public Behaviour {
 public:
  // Null before the first OnAttach, and after the World went away.
  World* world() const { return world_; }
  bool attached() const { return attached_; }

 protected:
  WorldComponent() = default;

  virtual void OnAttach(World& world) { (void)world; }
  virtual void OnDetach(World& world) { (void)world; }

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 private:
  friend class World;

  virtual void PreStep(World& world) { (void)world; }
  virtual void PostStep(World& world) { (void)world; }
  virtual void SyncDraw(World& world) { (void)world; }
  virtual void OnWorldGone() {}
  void WorldGone();

  World* world_ = nullptr;
  bool attached_ = false;
  bool warned_ = false;
};

}  // namespace engine
