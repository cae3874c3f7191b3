#pragma once

#include "game/screens/screen_view.h"

// The profile screen: nickname and the eight avatars (locked ones show their unlock level).
class PlayerInfoView : public ScreenView {
 public:
  PlayerInfoView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  int selected() const { return selected_; }
  // Selects avatar `index` as a click on it does.
  void Select(int index);

 private:
  void RenderItem(int index, engine::UIComponent& item);
  void OnNicknameDone();

  int selected_ = 0;
};
