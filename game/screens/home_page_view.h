#pragma once

#include <string>
#include <vector>

#include "game/profile/game_mode.h"
#include "game/screens/screen_view.h"

// The main menu between rounds: the player block, the tank carousel, the mode buttons and the
// ways into the garage, the shell shop, the tasks, the profile and the settings.
class HomePageView : public ScreenView {
 public:
  // Pictures of the mode buttons; the picture tells the button's state (the try pictures ask for
  // an advertisement first).
  static constexpr const char* kClassicPlay = "ui://caozuo/classic mode1";
  static constexpr const char* kClassicTry = "ui://caozuo/classic mode2";
  static constexpr const char* kChaosPlay = "ui://caozuo/chaos mode1";
  static constexpr const char* kChaosTry = "ui://caozuo/chaos mode2";
  static constexpr const char* kChaosLocked = "ui://caozuo/chaos modee3";
  static constexpr const char* kTeamLocked = "ui://caozuo/team mode3";

  HomePageView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // Refreshes the nickname, currencies, avatar and the three markers.
  void ChangeUserInfo();
  int selectedIndex() const { return selectedIndex_; }
  // Presses the mode's button when it starts a round with the selected tank (it shows its play
  // picture and is enabled), as a click does. False when it would not (locked mode or tank).
  bool PressMode(GameMode mode);

 protected:
  void Tick(float dt) override;

 private:
  void InitPlayerData();
  void ShowShopView();
  bool IsChaosUnlock() const;
  void UpdateModeButtons();
  void Step(int by);
  void OnMode(bool chaos);
  void OnNicknameDone();

  std::vector<int> tankIds_;
  int selectedIndex_ = 0;
};
