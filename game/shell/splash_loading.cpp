#include "game/shell/splash_loading.h"

#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

void SplashLoading::Start() {
  progressValue_ = 0;
  StartRoutine(Loading());
}

engine::Routine SplashLoading::Loading() {
  auto operation = sceneObject()->manager().LoadSceneAsync("Main");
  operation->SetAllowSceneActivation(false);
  int displayed = 0;
  int target = 0;
  for (;;) {
    float progress = operation->progress();
    target = progress < 0.9f ? static_cast<int>(progress * 100.0f) : 100;
    if (displayed < target) {
      ++displayed;
      progressValue_ = displayed;
    }
    if (target == 100 && displayed >= target) {
      operation->SetAllowSceneActivation(true);
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}
