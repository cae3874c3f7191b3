/*
 * Shows the splash panel, then loads the next scene in a routine while the bar catches up with the
 * load. Start builds the panel before it starts the routine, so ShowValue can find the bar.
 * Without a UI root or a bar the load still runs, and only the stored number moves.
 */
#include "game/shell/splash_loading.h"

#include "engine/core/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_package.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"

void SplashLoading::OnDestroy() {
  // bar_ is a raw pointer into the panel, so it is cleared together with it.
  if (panel_ && panel_->parent() != nullptr) panel_->parent()->RemoveChild(*panel_);
  panel_.reset();
  bar_ = nullptr;
}

void SplashLoading::Start() {
  if (engine::UIRoot* root = engine::UIRoot::Current()) {
    if (engine::UIPackage::GetByName("splash") == nullptr) {
      engine::UIPackage::AddPackage(engine::Resources::Shared(), "splash");
    }
    panel_ = engine::UIPackage::CreateObject("splash", "Splash");
    if (panel_) {
      panel_->MakeFullScreen();
      root->AddChild(panel_);
      if (engine::UIElement* bar = panel_->GetChild("n5")) bar_ = bar->AsProgressBar();
    }
  }
  ShowValue(0);
  StartRoutine(Loading());
}

void SplashLoading::ShowValue(int value) {
  progressValue_ = value;
  if (bar_ != nullptr) bar_->SetValue(value);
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
      ShowValue(displayed);
    }
    // Both conditions are needed: even a load that finishes at once takes 100 passes, since
    // displayed grows by one per pass.
    if (target == 100 && displayed >= target) {
      operation->SetAllowSceneActivation(true);
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
}
