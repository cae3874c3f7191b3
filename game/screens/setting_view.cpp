/*
 * Wires a small panel whose sound button keeps the on/off state in its icon and passes changes to
 * the sound service, while the other two buttons go through UIManager.
 */
#include "game/screens/setting_view.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "game/presentation/sound_service.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"
#include "game/shell/services.h"

namespace sc = screen_common;

void SettingView::Init() {
  Build("shezhishengyin");
  SetKeys("btn_ok", "btn_ok");
  Button("btn_sound").SetIcon(kSoundOn);
  OnClick("btn_sound", [this] {
    PlaySound("buttonSound");
    engine::UIButton& sound = Button("btn_sound");
    // The icon still showing decides the new state: kSoundOff means this click turns sound on,
    // while another icon counts as on and is turned off.
    bool turnOn = sound.icon() == kSoundOff;
    sound.SetIcon(turnOn ? kSoundOn : kSoundOff);
    if (service != nullptr && service->soundService != nullptr) {
      service->soundService->SetSoundEnabled(turnOn);
    }
    sc::Log("Screen_Set", "Behavior",
            turnOn ? "Click_Button_Sound_TurnOn" : "Click_Button_Sound_TurnOff");
  });
  OnClick("btn_help", [] {
    UIManager::ShowUI(UIType::HelpView);
    sc::Log("Screen_Set", "Behavior", "Click_Button_Help");
  });
  OnClick("btn_ok", [this] {
    PlaySound("buttonSound");
    UIManager::HideUI(UIType::SettingView);
  });
}

void SettingView::DoShow() {
  if (!BeginShow()) return;
  Place();
  PlayOpen();
  sc::Log("Screen_Set", "Behavior", "Show");
}

void SettingView::DoHide() {
  // The base class ends the show first; HideWithClose then takes the component off the screen.
  GUIViewBase::DoHide();
  HideWithClose();
}
