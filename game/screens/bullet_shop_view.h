#pragma once

#include <string>
#include <vector>

#include "game/screens/screen_view.h"

// The shell shop: the shop's shell kinds in three category tabs ("Bullet", "Penetrator",
// "Missile"), bought for diamonds and equipped with one action button whose picture tells its
// state.
class BulletShopView : public ScreenView {
 public:
  static constexpr const char* kBuy = "ui://caozuo/btn_bydim";
  static constexpr const char* kEquip = "ui://caozuo/eqqw";
  static constexpr const char* kEquipped = "ui://caozuo/eqq";

  BulletShopView() { Init(); }
  void Init() override;
  void DoShow() override;
  void DoHide() override;

  int selectIndex() const { return selectIndex_; }
  int tab() const;
  // The shop keys ("UI_" + uid) of the current tab's rows, in table order.
  const std::vector<std::string>& rows() const { return rows_; }
  // Selects a row as a click on it does.
  void SelectRow(int index);

 private:
  void Filter();
  void RenderRow(int index, engine::UIComponent& item);
  void SetAction(int uid, int price);
  void RefreshMarkers();
  void OnAction();
  void OnTab();

  std::vector<std::string> rows_;
  int selectIndex_ = 0;
  int selectedUid_ = 0;
  bool settingTab_ = false;
};
