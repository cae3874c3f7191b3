#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/routine.h"

namespace engine {

class Scene;

// An asynchronous scene load. The scene's load steps run one per frame; `progress` is the
// fraction of steps done scaled to 0..0.9. Once all steps ran, the load waits at 0.9 for
// allowSceneActivation; the frame after it is set (the same frame when it already was), the old
// scene is destroyed, the new one activates and `isDone` turns true with progress 1.
class SceneLoadOperation {
 public:
  SceneLoadOperation(std::string sceneName, std::size_t stepCount);
  ~SceneLoadOperation();

  const std::string& sceneName() const { return sceneName_; }
  float progress() const;
  bool isDone() const { return done_; }
  // True by default; set false right after LoadSceneAsync to hold the activation back.
  bool allowSceneActivation() const { return allowSceneActivation_; }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

  std::size_t stepCount() const { return stepCount_; }
  std::size_t stepsDone() const { return stepsDone_; }

 private:
  friend class SceneManager;

  std::string sceneName_;
  std::size_t stepCount_;
  std::size_t stepsDone_ = 0;
  bool allowSceneActivation_ = true;
  bool done_ = false;
  std::unique_ptr<Scene> scene_;  // the scene being built, until it activates
};

// A routine that ends when `operation` is done: `co_await WaitUntilDone(op);` from a routine.
Routine WaitUntilDone(std::shared_ptr<SceneLoadOperation> operation);

}  // namespace engine
