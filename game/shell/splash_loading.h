#pragma once

#include "engine/core/routine.h"
#include "engine/scene/behaviour.h"

// The splash scene's object: loads the scene "Main" in the background behind a progress bar that
// moves forward one percent per frame and never activates the scene before reaching 100.
class SplashLoading : public engine::Behaviour {
 public:
  // The bar's value, 0 to 100.
  int progressValue() const { return progressValue_; }

 protected:
  void Start() override;

 private:
  engine::Routine Loading();

  int progressValue_ = 0;
};
