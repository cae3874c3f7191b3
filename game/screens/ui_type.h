#pragma once

#include <array>
#include <cstddef>
#include <memory>

class GUIViewBase;

// Every screen type the game shows, with the screen class and the component of the UI package
// "caozuo" that the screen is built from.
#define TANKARENA_UI_TYPES(X)                          \
  X(HomePage, HomePageView, "youxizhuye_dld")          \
  X(GameView, GameView, "youxi caozuo")                \
  X(GameLoadingView, GameLoadingView, "Component8")    \
  X(SettingView, SettingView, "shezhishengyin")        \
  X(HelpView, HelpView, "Help")                        \
  X(ReLifeView, ReLifeView, "youxifuhuo")              \
  X(ReWardView, ReWardView, "Component9")              \
  X(ReWardView2, ReWardView2, "Component10")           \
  X(ReWardView3, ReWardView3, "Component13")           \
  X(TimeOverView, TimeOverView, "Time gameove")        \
  X(ResultView, ResultView, "youxijiesuan_g")          \
  X(DisconnectView, DisconnectView, "youxiduanwang")   \
  X(PlayerInfoView, PlayerInfoView, "xuanzetouxiang")  \
  X(TaskView, TaskView, "window_task1")                \
  X(TankUpgradeView, TankUpgradeView, "window_upgrad") \
  X(BulletShopView, BulletShopView, "window_shop")     \
  X(LevelUpView, LevelUpView, "jiesuan_levelup_new")   \
  X(KillEffectView, KillEffectView, "first blood")     \
  X(FlyKill, FlyKill, "kill_m")                        \
  X(SignView, SignView, "qiandao")

enum class UIType {
#define TANKARENA_UI_ENUM(member, cls, component) member,
  TANKARENA_UI_TYPES(TANKARENA_UI_ENUM)
#undef TANKARENA_UI_ENUM
};

inline constexpr std::size_t kUITypeCount = 20;

struct UITypeInfo {
  UIType type;
  const char* member;     // "HomePage"
  const char* className;  // "HomePageView"
  const char* component;  // "youxizhuye_dld"
  std::unique_ptr<GUIViewBase> (*create)();
};

// The table in member order; filled once, on first use.
const std::array<UITypeInfo, kUITypeCount>& UITypeTable();
const UITypeInfo& UITypeInfoOf(UIType type);
