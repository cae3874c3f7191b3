/*
 * Shows the tasks and the achievements from the saved profile and the config tables, and pays out
 * what the player claims. The profile owns the task list and the counters, while the set's bar has
 * a working copy in barStart_, barTarget_, rewardStep_ and fourth_. SetupBar fills that copy from
 * TotalTaskStr, and the end of the bar's tween writes it back. A claim goes to the profile first,
 * then the rows are rebuilt and the profile is saved. While the bar moves, task claims are refused
 * and the tabs are disabled.
 */
#include "game/screens/task_view.h"

#include <algorithm>
#include <sstream>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_controller.h"
#include "engine/ui/ui_list.h"
#include "engine/ui/ui_loader.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_transition.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"
#include "game/screens/re_ward_view3.h"
#include "game/screens/screen_common.h"
#include "game/screens/ui_manager.h"

namespace sc = screen_common;

namespace {

constexpr const char* kScreen = "Screen_Task";

// Empty text gives no parts at all, and a trailing separator adds no empty part: "5,6," gives "5"
// and "6". An empty field in the middle is kept, so later positions do not shift.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

// std::stoi throws when there are no leading digits or the number overflows, and both end as 0.
// Trailing text is ignored, so "12x" gives 12.
int ToInt(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}

// A row without this child, or with a child of another type, is left as it is, so row layouts may
// omit elements.
void SetText(engine::UIComponent& item, const char* name, const std::string& text) {
  if (auto* e = item.GetChild(name); e && e->AsText()) e->AsText()->SetText(text);
}

void SetUrl(engine::UIComponent& item, const char* name, const std::string& url) {
  if (auto* e = item.GetChild(name); e && e->AsLoader()) e->AsLoader()->SetUrl(url);
}

}  // namespace

void TaskView::Init() {
  Build("window_task1");
  SetKeys("btn_close", "");
  OnClick("btn_close", [] { UIManager::HideUI(UIType::TaskView); });
  OnClick("box", [this] { OpenBox(); });
  List("tasks").itemRenderer = [this](int i, engine::UIComponent& item) { RenderTask(i, item); };
  List("achs").itemRenderer = [this](int i, engine::UIComponent& item) { RenderAchive(i, item); };
  // The set's progress is a fraction: 1.0 is a full bar, the same limit that RefreshBox and
  // OpenBox test.
  Bar("setbar").SetMax(1.0);
  if (engine::UIController* c = comp->GetController("taskxuangxiangka")) {
    c->AddChangeHandler([this](engine::UIController&) { ShowPage(); });
  } else {
    Elem("taskxuangxiangka");
  }
}

void TaskView::DoShow() {
  if (!BeginShow()) return;
  UserData& profile = UserData::GetInstance();
  Place();
  // A claim turns the tabs off until its tween ends, so every opening starts by turning them on.
  SetTabsEnabled(true);
  profile.RefreshUnlockCounts();
  SetupBar();
  ShowPage();
  PlayOpen();
  sc::Log(kScreen, "Behavior", "Show");
}

// The progress bar's own tween serves as the lock on claims, so there is no separate flag to keep
// in step with it.
bool TaskView::barMoving() const {
  return Bar("setbar").tweening();
}

void TaskView::SetTabsEnabled(bool on) {
  Button("tab0").SetEnabled(on);
  Button("tab1").SetEnabled(on);
}

void TaskView::SetupBar() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  if (config != nullptr) {
    Elem("tab0.dot").SetVisible(profile.CheckTaskNeedGain(*config));
    Elem("tab1.dot").SetVisible(profile.CheckAchiveNeedGain(*config));
  }
  // The four working values are replaced together from the saved string. Calling this during a
  // tween would change the values that the tween's callback reads when it arrives.
  UserData::TaskBar bar = UserData::ParseTaskBar(profile.localData.TaskData.TotalTaskStr);
  barStart_ = bar.start;
  barTarget_ = bar.target;
  rewardStep_ = bar.rewardStep;
  fourth_ = bar.fourth;
  Bar("setbar").SetValue(barStart_);
  RefreshBox();
  for (int i = 0; i < 4; ++i) {
    std::string name = "r" + std::to_string(i);
    std::string reward;
    if (config != nullptr && i < static_cast<int>(config->TotalTaskBounceList.size())) {
      // A slot beyond the end of the list passes an empty reward on, so its amount and icon are
      // still written.
      reward = config->TotalTaskBounceList[static_cast<std::size_t>(i)];
    }
    Text(name + ".amount").SetText(sc::RewardAmount(reward));
    Loader(name + ".icon").SetUrl(sc::RewardIcon(reward));
  }
}

// Tests barStart_, the progress already reached, and not barTarget_. The box therefore stays shut
// while the bar is still on its way to 1.0.
void TaskView::RefreshBox() {
  bool open = barStart_ >= 1.0f;
  engine::UIButton& box = Button("box");
  box.SetEnabled(open);
  if (engine::UITransition* shake = box.GetTransition("t0")) {
    // Several refreshes can follow one claim; the playing() checks keep them from restarting a
    // shake that is already running.
    if (open && !shake->playing()) shake->Play(-1, 0.0f);
    if (!open && shake->playing()) shake->Stop(false, false);
  }
}

void TaskView::ShowPage() {
  engine::UIController* c = comp->GetController("taskxuangxiangka");
  // The open tab stands out; the other is dimmed.
  Elem("tab0").SetAlpha(c != nullptr && c->selectedIndex() == 1 ? 0.55f : 1.0f);
  Elem("tab1").SetAlpha(c != nullptr && c->selectedIndex() == 1 ? 1.0f : 0.55f);
  // Without the controller the window falls back to the task page.
  if (c != nullptr && c->selectedIndex() == 1) {
    BuildAchives();
  } else {
    BuildTasks();
  }
}

// Reorders the saved list itself, not a copy. A row's index is therefore also the position in
// CurrentTaskUIDList that ClaimTask passes to the profile.
void TaskView::BuildTasks() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  auto& list = profile.localData.TaskData.CurrentTaskUIDList;
  if (config != nullptr) {
    // Claimable tasks move to the top and both groups keep their order: with B and D claimable, A
    // B C D becomes B D A C.
    std::stable_partition(list.begin(), list.end(), [&](const std::string& entry) {
      return profile.IsTaskClaimable(*config, entry);
    });
  }
  List("tasks").SetNumItems(static_cast<int>(list.size()));
  RefreshBox();
}

void TaskView::RenderTask(int index, engine::UIComponent& item) {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  const auto& list = profile.localData.TaskData.CurrentTaskUIDList;
  if (config == nullptr || index < 0 || index >= static_cast<int>(list.size())) return;
  const std::string& text = list[static_cast<std::size_t>(index)];
  item.SetName("row" + std::to_string(index));  // "tasks.row0.btn_get" for a bot
  auto entry = UserData::ParseTaskEntry(text);
  if (!entry) return;
  const TableRow* row = config->TaskDataDict.TryGet(entry->uid);
  if (row == nullptr) return;
  int total = TableRead::IntText(*row, "TotalCount");
  int value = profile.GetTaskCounter(TableRead::Text(*row, "Key"));
  std::vector<std::string> rewards = Split(TableRead::Text(*row, "Bouncce"), ',');
  SetText(item, "name", TableRead::Text(*row, "Ename"));
  // The text stops at the goal: a counter of 12 with a total of 10 reads "10/10". The bar below
  // receives the uncapped counter.
  SetText(item, "count", std::to_string(std::min(value, total)) + "/" + std::to_string(total));
  SetUrl(item, "icon", TableRead::Text(*row, "Icon"));
  if (auto* e = item.GetChild("bar"); e && e->AsProgressBar()) {
    e->AsProgressBar()->SetMax(total);
    e->AsProgressBar()->SetValue(value);
  }
  for (int s = 0; s < 3; ++s) {
    std::string reward = s < static_cast<int>(rewards.size()) ? rewards[static_cast<std::size_t>(s)] : "";
    std::string n = std::to_string(s);
    SetText(item, ("s" + n).c_str(), sc::RewardAmount(reward));
    SetUrl(item, ("i" + n).c_str(), sc::RewardIcon(reward));
  }
  // Keeps the step within the three reward slots, so a stored step of 3 still shows the third
  // reward.
  int step = std::clamp(entry->step, 0, 2);
  std::string current = step < static_cast<int>(rewards.size()) ? rewards[static_cast<std::size_t>(step)] : "";
  if (auto* e = item.GetChild("btn_get"); e && e->AsButton()) {
    engine::UIButton& get = *e->AsButton();
    get.SetTitle(entry->done != 0 ? std::string("DONE") : sc::RewardAmount(current));
    get.SetIcon(sc::RewardIcon(current));
    get.SetEnabled(profile.IsTaskClaimable(*config, text));
    // The same item can be rendered again after a rebuild. Without clearing, old handlers would
    // pile up and one tap would claim several times, perhaps for another row's index.
    get.ClearClickHandlers();
    get.AddClickHandler([this, index](engine::UIElement&) { ClaimTask(index); });
  }
}

// The order matters: the profile accepts the claim, the rows are rebuilt, and only then does the
// bar advance. A refused claim changes nothing here.
void TaskView::ClaimTask(int index) {
  // The running tween's callback takes its values from the members on arrival, so a second claim
  // in between would change them under it.
  if (barMoving()) return;
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  if (config == nullptr || index < 0) return;
  auto paid = profile.ClaimTaskStep(*config, static_cast<std::size_t>(index));
  if (!paid) return;
  sc::Log(kScreen, "Task", "Click_Get_Button");
  BuildTasks();
  // RaiseTaskBar works on a local copy, of which only start and target are taken over now. The
  // reward step and the fourth value follow when the bar arrives.
  UserData::TaskBar bar{barStart_, barTarget_, rewardStep_, fourth_};
  UserData::RaiseTaskBar(bar);
  barStart_ = bar.start;
  barTarget_ = bar.target;
  RefreshBox();
  // When the target is not above the start there is nothing to animate, so the tabs stay enabled
  // and the callback is not set up.
  if (barTarget_ > barStart_) {
    SetTabsEnabled(false);
    engine::UIProgressBar& setbar = Bar("setbar");
    setbar.SetValue(barStart_);
    Elem("tab0.dot").SetVisible(profile.CheckTaskNeedGain(*config));
    // Runs when the bar arrives. It looks up the profile and config afresh, lets FinishTaskBarStep
    // settle the step, and copies all four values back before formatting them into TotalTaskStr.
    // The tabs come back on here, and this Save stores the new string.
    setbar.TweenValue(barTarget_, 0.2f, {}, [this] {
      UserData& p = UserData::GetInstance();
      GameConfig* cfg = sc::Config();
      UserData::TaskBar arrived{barStart_, barTarget_, rewardStep_, fourth_};
      if (cfg != nullptr) p.FinishTaskBarStep(*cfg, arrived);
      barStart_ = arrived.start;
      barTarget_ = arrived.target;
      rewardStep_ = arrived.rewardStep;
      fourth_ = arrived.fourth;
      p.localData.TaskData.TotalTaskStr = UserData::FormatTaskBar(arrived);
      RefreshBox();
      SetTabsEnabled(true);
      sc::RefreshHomePage();
      p.Save();
    });
  }
  sc::RefreshHomePage();
  profile.Save();
}

void TaskView::OpenBox() {
  if (barStart_ < 1.0f) return;
  UserData& profile = UserData::GetInstance();
  // The popup is shown first because ShowUI creates it on first use; GetUI would otherwise return
  // null and the reward would not be displayed.
  UIManager::ShowUI(UIType::ReWardView3);
  auto* popup = UIManager::GetUI<ReWardView3>(UIType::ReWardView3);
  std::string reward = profile.OpenBonusBox();
  if (popup != nullptr) popup->SetData(reward);
  // The box's reward is booked at once: a run that ends now keeps it.
  profile.Save();
  // Reads the bar again from the profile, so the members follow whatever OpenBonusBox left in
  // TotalTaskStr.
  SetupBar();
  BuildTasks();
}

// Sorts a copy of the pool, so unlike the tasks the profile's own order is untouched. achiveRows_
// is then the only link from a row index to an achievement uid.
void TaskView::BuildAchives() {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  achiveRows_ = profile.AchiveUIDPool;
  if (config != nullptr) {
    std::stable_partition(achiveRows_.begin(), achiveRows_.end(),
                          [&](int uid) { return profile.IsAchiveClaimable(*config, uid); });
  }
  List("achs").SetNumItems(static_cast<int>(achiveRows_.size()));
}

void TaskView::RenderAchive(int index, engine::UIComponent& item) {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  if (config == nullptr || index < 0 || index >= static_cast<int>(achiveRows_.size())) return;
  int uid = achiveRows_[static_cast<std::size_t>(index)];
  item.SetName("row" + std::to_string(index));
  const TableRow* row = config->AchieveDataDict.TryGet(uid);
  if (row == nullptr) return;
  std::vector<std::string> targets = Split(TableRead::Text(*row, "TotalCount"), '_');
  std::vector<std::string> rewards = Split(TableRead::Text(*row, "Bouncce"), ',');
  int steps = static_cast<int>(targets.size());
  int claimed = profile.GetAchiveStep(uid);
  // With targets "10_50_100" and one step claimed, index 1 gives 50. With all three claimed, the
  // index is held at 2 and 100 stays on show. An empty target list gives 0.
  int current = targets.empty() ? 0 : ToInt(targets[static_cast<std::size_t>(std::min(claimed, steps - 1))]);
  int value = profile.GetAchiveCounter(TableRead::Text(*row, "Key"));
  SetText(item, "name", TableRead::Text(*row, "Ename"));
  SetUrl(item, "icon", TableRead::Text(*row, "Icon"));
  for (int s = 0; s < 5; ++s) {
    std::string star = "st" + std::to_string(s);
    if (auto* e = item.GetChild(star)) {
      // One star per step, up to five: with three steps and one claimed, the first star is bright,
      // two are faint and the last two are hidden.
      e->SetVisible(s < steps);
      e->SetAlpha(s < claimed ? 1.0f : 0.25f);
    }
  }
  SetText(item, "count", std::to_string(value) + "/" + std::to_string(current));
  if (auto* e = item.GetChild("bar"); e && e->AsProgressBar()) {
    e->AsProgressBar()->SetMax(current);
    e->AsProgressBar()->SetValue(value);
  }
  std::string reward = claimed < static_cast<int>(rewards.size()) ? rewards[static_cast<std::size_t>(claimed)]
                                                                   : "";
  if (auto* e = item.GetChild("btn_get"); e && e->AsButton()) {
    engine::UIButton& get = *e->AsButton();
    // An achievement without targets has zero steps and so counts as finished, which keeps its
    // button disabled.
    bool finished = claimed >= steps;
    get.SetTitle(finished ? std::string("DONE") : sc::RewardAmount(reward));
    get.SetIcon(sc::RewardIcon(reward));
    get.SetEnabled(!finished && value >= current);
    get.ClearClickHandlers();
    get.AddClickHandler([this, index](engine::UIElement&) { ClaimAchive(index); });
  }
}

void TaskView::ClaimAchive(int index) {
  UserData& profile = UserData::GetInstance();
  GameConfig* config = sc::Config();
  if (config == nullptr || index < 0 || index >= static_cast<int>(achiveRows_.size())) return;
  // The uid is taken before BuildAchives reorders the rows; afterwards the same index may belong
  // to another achievement, so the log lines below use the uid.
  int uid = achiveRows_[static_cast<std::size_t>(index)];
  if (!profile.ClaimAchiveStep(*config, uid)) return;
  BuildAchives();
  if (const TableRow* row = config->AchieveDataDict.TryGet(uid)) {
    sc::Log(kScreen, "AchivementName", TableRead::Text(*row, "Ename"));
  }
  sc::Log(kScreen, "AchivementStar", static_cast<long long>(profile.GetAchiveStep(uid)));
  Elem("tab1.dot").SetVisible(profile.CheckAchiveNeedGain(*config));
  sc::RefreshHomePage();
  profile.Save();
}

void TaskView::DoHide() {
  GUIViewBase::DoHide();
  // A bar still moving completes its step, so the set's progress is never lost.
  engine::UIProgressBar& setbar = Bar("setbar");
  if (setbar.tweening()) setbar.StopTween(true);
  HideWithClose();
}
