#pragma once

#include <string>

#include "engine/core/vector2.h"
#include "game/screens/count_up.h"
#include "game/screens/screen_view.h"

// The result of a round: its figures, the coin payout, the seconds survived turned into profile
// experience (with the level-up screen when a level was gained), and the ways on: replay, a
// try-play of a shell for an advertisement, or the menu screen its menu button names.
class ResultView : public ScreenView {
 public:
  ResultView() { Init(); }
  ~ResultView() override;
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  // Refreshes the avatar, coins and diamonds (the sign-in and level-up screens call it).
  void UpdatePlayerInfo();
  // Eight icons fly from `from` (plus `offset`, UI pixels) to the coin counter, or from `from`
  // to the diamond counter.
  void flyCoin(engine::UIElement& from, engine::Vector2 offset = {});
  void flyDiamond(engine::UIElement& from);
  // The title the menu button leads to: "BULLET", "TASK", "PLAYERINFO" or "UPGRADE".
  static std::string MenuTitle();

  bool ifCanTry = false;
  bool _isLevelUp = false;
  int _preLevel = 0;
  std::string tryType;
  int tryID = 0;
  std::string menuTitle;

 protected:
  void Tick(float dt) override;

 private:
  void ShowTryOffer();
  void OpenDone();
  void OnMenu();
  void OnReplay();
  void OnTry();
  void Fly(const char* kind, engine::Vector2 start, engine::UIElement& target);

  CountUp coins_;
};
