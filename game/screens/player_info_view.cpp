/*
 * Lets the player pick an avatar and edit the nickname, writing both to the shared profile. The
 * avatar list drives the screen: a click goes to Select, which changes selected_ and refreshes the
 * list, and RenderItem then commits the choice while it draws the selected row. The nickname takes
 * a separate path and is applied when its field loses focus. Locked avatars can be selected for a
 * look at their unlock level, but they are not stored.
 */
#include "game/screens/player_info_view.h"

#include <algorithm>

#include "engine/ui/ui_component.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_input.h"
#include "game/profile/user_data.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

namespace {
constexpr const char* kScreen = "Screen_Avartar";

bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

void PlayerInfoView::Init() {
  Build("xuanzetouxiang");
  SetKeys("btn_ok", "btn_ok");
  engine::UIList& list = List("avatars");
  list.itemRenderer = [this](int i, engine::UIComponent& item) { RenderItem(i, item); };
  list.onClickItem = [this](int i, engine::UIComponent&) { Select(i); };
  engine::UITextInput& name = Input("nickname");
  name.SetMaxLength(12);
  name.SetSingleLine(true);
  // The name is taken over when editing ends, not at each keystroke.
  name.AddFocusOutHandler([this](engine::UITextInput&) { OnNicknameDone(); });
  OnClick("btn_ok", [this] {
    PlaySound("buttonSound");
    UIManager::HideUI(UIType::PlayerInfoView);
  });
}

void PlayerInfoView::DoShow() {
  if (!BeginShow()) return;
  const LocalGameData& data = UserData::GetInstance().localData;
  Place();
  PlayOpen();
  Input("nickname").SetText(data.LastUserName);
  Text("level").SetText(std::to_string(data.PlayerLevel));
  Bar("levelbar").SetMax(data.NextPlayerLevelExp);
  Bar("levelbar").SetValue(data.CurrentPlayerExp);
  // Set before the item count, because the rows drawn from then on compare their index with it.
  selected_ = data.CurrnetIconID;
  List("avatars").SetNumItems(UserData::AVATAR_COUNT);
  sc::Log(kScreen, "Behavior", "Show");
}

// Draws one avatar row, and for the selected row also updates the big picture and the profile.
// Rendering is therefore not free of side effects: each time the selected row is drawn unlocked,
// the icon is stored, saved and logged, including when the screen opens.
void PlayerInfoView::RenderItem(int index, engine::UIComponent& item) {
  UserData& profile = UserData::GetInstance();
  LocalGameData& data = profile.localData;
  std::string picture = "ui://caozuo/TX_" + std::to_string(index + 1);
  if (auto* e = item.GetChild("icon"); e && e->AsLoader()) e->AsLoader()->SetUrl(picture);
  bool unlocked = Contains(data.AvartarList, index);
  if (auto* e = item.GetChild("lock")) e->SetVisible(!unlocked);
  // The "new" mark shows on an unlocked avatar until Select has put it into ClickAvartarList.
  if (auto* e = item.GetChild("new")) e->SetVisible(unlocked && !Contains(data.ClickAvartarList, index));
  if (auto* e = item.GetChild("frame")) e->SetVisible(index == selected_);
  if (index != selected_) return;
  List("avatars").ScrollToView(index, false);
  engine::UIText& unlock = Text("unlock");
  unlock.SetText("Level " + std::to_string(UserData::GetAvartarUnlockLevel(index)) + " to Unlock");
  // A locked choice ends here with its unlock level shown. CurrnetIconID keeps the former avatar,
  // and the next DoShow returns to that one.
  if (!unlocked) {
    unlock.SetVisible(true);
    return;
  }
  unlock.SetVisible(false);
  Loader("big").SetUrl(picture);
  data.CurrnetIconID = index;
  profile.Save();
  sc::Log(kScreen, "Behavior", "Click_Avartar_" + std::to_string(index));
}

// Ignores an index out of range and the avatar already selected. Selecting a locked one is
// allowed.
void PlayerInfoView::Select(int index) {
  if (index < 0 || index >= UserData::AVATAR_COUNT || index == selected_) return;
  LocalGameData& data = UserData::GetInstance().localData;
  selected_ = index;
  // Recorded before the refresh, so that the redrawn row no longer carries its mark; the test
  // keeps duplicates out of the list.
  if (Contains(data.AvartarList, index) && !Contains(data.ClickAvartarList, index)) {
    data.ClickAvartarList.push_back(index);
  }
  List("avatars").RefreshVirtualList();
}

void PlayerInfoView::OnNicknameDone() {
  UserData& profile = UserData::GetInstance();
  engine::UITextInput& input = Input("nickname");
  std::string typed = sc::CleanNickname(input.text());
  // The cleaned name goes back into the field, so the player sees what is stored. If nothing is
  // left after cleaning, the field returns to the name in playerData and LastUserName stays
  // unchanged.
  if (!typed.empty()) {
    input.SetText(typed);
    profile.localData.LastUserName = typed;
  } else {
    input.SetText(profile.playerData.UserName);
  }
  profile.playerData.UserName = profile.localData.LastUserName;
  sc::Log(kScreen, "Behavior", "Change_Nickname");
  profile.Save();
}

void PlayerInfoView::DoHide() {
  GUIViewBase::DoHide();
  sc::RefreshHomePage();
  HideWithClose();
}
