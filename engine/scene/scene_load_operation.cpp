#include "engine/scene/scene_load_operation.h"

#include "engine/scene/scene.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::string sceneName, std::size_t stepCount)
    : sceneName_(std::move(sceneName)), stepCount_(stepCount) {}

SceneLoadOperation::~SceneLoadOperation() = default;

float SceneLoadOperation::progress() const {
  if (done_) return 1.0f;
  if (stepCount_ == 0) return 0.9f;
  return 0.9f * static_cast<float>(stepsDone_) / static_cast<float>(stepCount_);
}

Routine WaitUntilDone(std::shared_ptr<SceneLoadOperation> operation) {
  while (operation && !operation->isDone()) co_await NextFrame{};
}

}  // namespace engine
