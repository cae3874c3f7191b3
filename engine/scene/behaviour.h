#pragma once

#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "engine/scene/trigger_contact.h"

namespace engine {

class SceneObject;
class SceneManager;

// A piece of logic attached to a scene object. The scene calls its steps:
//
//   Awake        once, when its object is first active in an active scene (even if disabled)
//   OnEnable     each time it becomes live: enabled, object active in hierarchy, scene active
//   Start        once, before its first Update (in the Update stage of the frame after it
//                became live, or the same frame when it became live before that stage)
//   Update / FixedUpdate / LateUpdate   while live and started, in execution order
//   OnDisable    each time it stops being live (also before OnDestroy)
//   OnDestroy    once, when it or its object is destroyed, if Awake ran
//
// OnApplicationPause goes to every live behaviour; OnTriggerEnter2D to the live behaviours of
// the object whose trigger was entered. Routines started here belong to the behaviour and are
// stopped when it is destroyed.
class Behaviour {
 public:
  // Lower execution orders run first in every step; equal orders run in the order added.
  explicit Behaviour(int executionOrder = 0) : executionOrder_(executionOrder) {}
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  // The owner; set before Awake, never null afterwards.
  SceneObject* sceneObject() const { return object_; }
  // The name it was attached by (the registry name, else the C++ type name).
  const std::string& className() const { return className_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in hierarchy and its scene active: it receives steps.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  int executionOrder() const { return executionOrder_; }
  void SetExecutionOrder(int order);

  // Routines owned by this behaviour; see engine/core/routine.h for the waits.
  RoutineHandle StartRoutine(Routine routine);
  bool StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

  // Destroys this behaviour at the end of the frame (its object stays).
  void Destroy();
  bool destroyPending() const { return destroyPending_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnTriggerEnter2D(const TriggerContact& contact) { (void)contact; }

 private:
  friend class SceneObject;
  friend class SceneManager;

  // Brings the lifecycle in line with the object's state: Awake, OnEnable or OnDisable as due.
  void Refresh();
  void NotifyDestroy();
  // Live, started and not about to be destroyed (nor its object): it receives per-frame steps.
  bool Steps() const;

  SceneObject* object_ = nullptr;
  SceneManager* manager_ = nullptr;
  std::string className_;
  int executionOrder_ = 0;
  std::uint64_t serial_ = 0;  // order of attachment, for ties in execution order
  std::size_t slot_ = 0;      // index in the manager's behaviour list
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;  // OnDestroy delivered
};

}  // namespace engine
