#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_load_operation.h"

namespace engine {

// One step of building a scene: creates some of its objects.
using SceneLoadStep = std::function<void(Scene&)>;

// The scenes and their behaviours. Scenes are registered by name with their load steps; one
// scene is active at a time, and objects kept across loads live in a scene of their own that
// never unloads. Attach() hooks the behaviours' steps, the deferred destruction and the scene
// loading into a frame loop:
//
//   Update       pending Start calls, then Update, in execution order
//   FixedUpdate  FixedUpdate (behaviour order, before physics)
//   LateUpdate   LateUpdate
//   EndOfFrame   objects and behaviours destroyed during the frame are torn down, then one step
//                of an asynchronous scene load runs (or its activation)
class SceneManager {
 public:
  explicit SceneManager(RoutineScheduler& routines);
  // Destroys every object, with OnDisable/OnDestroy.
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  RoutineScheduler& routines() { return routines_; }
  void Attach(FrameLoop& loop);

  void RegisterScene(std::string name, std::vector<SceneLoadStep> steps);
  void RegisterScene(std::string name, SceneLoadStep builder) {
    RegisterScene(std::move(name), std::vector<SceneLoadStep>{std::move(builder)});
  }
  bool HasScene(std::string_view name) const;

  // Loads a registered scene all at once. Outside a frame it happens now; inside a frame (from a
  // behaviour or routine) at this frame's end, so the caller is never destroyed under its feet.
  // Raises engine::Error for an unknown name.
  void LoadScene(std::string_view name);
  // Starts an asynchronous load (see SceneLoadOperation). Loads queue: one runs at a time.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

  // The active scene; an empty one named "Untitled" before the first load.
  Scene& activeScene() { return *active_; }
  // The scene of objects kept across loads.
  Scene& keptScene() { return *kept_; }
  // Moves `object` into the kept scene: it and its children survive scene changes. A child is
  // first detached to a root, keeping its world transform.
  void KeepAcrossLoads(SceneObject* object);

  // A new root object in the active scene, or a child of `parent`.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // An active object by name or path from the roots of the active scene, then the kept scene.
  SceneObject* FindObject(std::string_view path) const;

  // The platform's pause and resume notification, to every live behaviour.
  void SendApplicationPause(bool paused);

  // The stage passes (Attach registers them; tests may call them directly).
  void RunUpdate();
  void RunFixedUpdate();
  void RunLateUpdate();
  // Tears down what Destroy marked, now.
  void FlushDestroyed();
  // One frame's share of the queued scene loads.
  void AdvanceLoading();

  // Live behaviours that run steps (counting all scenes).
  std::size_t behaviourCount() const;

  // The process-wide manager; the launcher installs it.
  static SceneManager& Shared();
  static void InstallShared(SceneManager* manager);

 private:
  friend class Behaviour;
  friend class SceneObject;
  friend class Scene;

  struct PendingLoad {
    std::shared_ptr<SceneLoadOperation> operation;
    const std::vector<SceneLoadStep>* steps;
    bool allAtOnce = false;
  };

  void Register(Behaviour* behaviour);
  void Unregister(Behaviour* behaviour);
  void MarkOrderChanged() { orderDirty_ = true; }
  void QueueDestroy(SceneObject* object);
  void QueueDestroy(Behaviour* behaviour);
  void Compact();
  // Runs `step` on each behaviour in execution order; entries added meanwhile wait for next time.
  template <typename Step>
  void ForEachBehaviour(Step step);
  // Replaces the active scene by the operation's (the front of the queue, which it leaves).
  void Activate(SceneLoadOperation& operation);
  bool InFrame() const;

  RoutineScheduler& routines_;
  FrameLoop* loop_ = nullptr;
  std::map<std::string, std::vector<SceneLoadStep>, std::less<>> definitions_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::deque<PendingLoad> loads_;

  std::vector<Behaviour*> behaviours_;  // execution order; null where one was removed
  std::uint64_t nextSerial_ = 1;
  int iterating_ = 0;
  bool orderDirty_ = false;
  bool hasHoles_ = false;
  std::vector<int> destroyObjects_;  // instance ids marked by SceneObject::Destroy
  std::vector<Behaviour*> destroyBehaviours_;
  bool tearingDown_ = false;
  std::vector<FrameLoop::CallbackId> callbacks_;
};

}  // namespace engine
