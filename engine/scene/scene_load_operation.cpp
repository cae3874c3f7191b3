#include "engine/scene/scene_load_operation.h"

#include "engine/scene/scene.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::string sceneName, std::size_t stepCount)
    : sceneName_(std::move(sceneName)), stepCount_(stepCount) {}

SceneLoadOperation::~SceneLoadOperation() = default;

float SceneLoadOperation::progress() const {
  if (done_) return 1.0f;
  // Exactly 0.9 once every step ran: callers wait for "progress < 0.9" to end, and 0.9f * n / n
  // may round just below it.
  if (stepsDone_ >= stepCount_) return 0.9f;
  return 0.9f * static_cast<float>(stepsDone_) / static_cast<float>(stepCount_);
}

Routine WaitUntilDone(std::shared_ptr<SceneLoadOperation> operation) {
  while (operation && !operation->isDone()) co_await NextFrame{};
}

}  // namespace engine
