#pragma once

#include <memory>

#include "engine/core/routine.h"
#include "engine/scene/behaviour.h"

namespace engine {
class UIComponent;
class UIProgressBar;
}  // namespace engine

// The splash scene's object: loads the scene "Main" in the background behind a progress bar that
// moves forward one percent per frame and never activates the scene before reaching 100. The bar
// is the child "n5" of the splash panel (package "splash"), shown on the current UI root.
class SplashLoading : public engine::Behaviour {
 public:
  // The bar's value, 0 to 100.
  int progressValue() const { return progressValue_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Loading();
  void ShowValue(int value);

  int progressValue_ = 0;
  std::shared_ptr<engine::UIComponent> panel_;
  engine::UIProgressBar* bar_ = nullptr;
};
