#pragma once

#include <string>
#include <vector>

#include "game/screens/screen_view.h"

// Tasks and achievements: the five tasks of the current set with the set's progress bar and its
// bonus box, and the achievements with their steps.
class TaskView : public ScreenView {
 public:
  TaskView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // Claims the task row `index` (a position in CurrentTaskUIDList) as its button does.
  void ClaimTask(int index);
  // Claims the achievement shown in row `index` as its button does.
  void ClaimAchive(int index);
  void OpenBox();
  bool barMoving() const;
  // Achievement uids in row order.
  const std::vector<int>& achiveRows() const { return achiveRows_; }

 private:
  void SetupBar();
  void ShowPage();
  void BuildTasks();
  void BuildAchives();
  void RefreshBox();
  void SetTabsEnabled(bool on);
  void RenderTask(int index, engine::UIComponent& item);
  void RenderAchive(int index, engine::UIComponent& item);

  std::vector<int> achiveRows_;
  float barStart_ = 0.0f;
  float barTarget_ = 0.0f;
  int rewardStep_ = 0;
  int fourth_ = 0;
};
