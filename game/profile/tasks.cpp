// The task set, its progress bar and bonus box, and the achievements.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/config/game_config.h"
#include "game/profile/record_json.h"
#include "game/profile/user_data.h"

namespace {

constexpr int kTasksPerSet = 5;
// Each claimed task step moves the set bar this far; five claims fill it.
constexpr float kBarStepPerClaim = 0.2f;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  // std::getline yields nothing after a final separator, so the empty last part is added by hand:
  // "5_0_" gives "5", "0" and "". Empty text gives no parts at all.
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::optional<int> ParseInt(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(begin, &end, 10);
  // The whole text must be a number, so "12x" is refused. errno catches values too large for long,
  // and the range test catches those that fit a 64-bit long but not an int.
  if (end == begin || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// More lenient than ParseInt: text after the number is ignored, and text without a number gives 0.
float ParseFloat(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  float value = std::strtof(begin, &end);
  return end == begin ? 0.0f : value;
}

// The shortest decimal text that reads back as the same float ("0.2", "1", "0.6").
std::string FormatFloat(float value) {
  char buffer[32];
  // Nine significant digits are enough to restore any finite float, so the loop ends with an exact
  // text at the latest there.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

// The reward list of a task or achievement row ("Bouncce", joined by ",").
std::vector<std::string> Rewards(const TableRow& row) {
  return Split(TableRead::Text(row, "Bouncce"), ',');
}

// The step targets of an achievement row ("TotalCount", joined by "_"). Parts that are not
// whole numbers are skipped.
std::vector<int> AchiveTargets(const TableRow& row) {
  std::vector<int> targets;
  for (const auto& part : Split(TableRead::TextForm(row, "TotalCount"), '_')) {
    if (auto value = ParseInt(part)) targets.push_back(*value);
  }
  return targets;
}

}  // namespace

// Missing parts keep the defaults of TaskBar, and unreadable ones become 0, so damaged text still
// gives a usable bar. "0.2_0.4_1_0" reads as start 0.2, target 0.4, rewardStep 1 and fourth 0.
UserData::TaskBar UserData::ParseTaskBar(const std::string& text) {
  auto parts = Split(text, '_');
  TaskBar bar;
  if (parts.size() > 0) bar.start = ParseFloat(parts[0]);
  if (parts.size() > 1) bar.target = ParseFloat(parts[1]);
  if (parts.size() > 2) bar.rewardStep = ParseInt(parts[2]).value_or(0);
  if (parts.size() > 3) bar.fourth = ParseInt(parts[3]).value_or(0);
  return bar;
}

std::string UserData::FormatTaskBar(const TaskBar& bar) {
  return FormatFloat(bar.start) + "_" + FormatFloat(bar.target) + "_" +
         std::to_string(bar.rewardStep) + "_" + std::to_string(bar.fourth);
}

// Unlike the bar, an entry is all or nothing: it needs exactly three whole numbers, uid, step and
// done.
std::optional<UserData::TaskEntry> UserData::ParseTaskEntry(const std::string& text) {
  auto parts = Split(text, '_');
  if (parts.size() != 3) return std::nullopt;
  auto uid = ParseInt(parts[0]);
  auto step = ParseInt(parts[1]);
  auto done = ParseInt(parts[2]);
  if (!uid || !step || !done) return std::nullopt;
  return TaskEntry{*uid, *step, *done};
}

std::string UserData::FormatTaskEntry(const TaskEntry& entry) {
  return std::to_string(entry.uid) + "_" + std::to_string(entry.step) + "_" +
         std::to_string(entry.done);
}

// Steps count from 0 and ask for one, two and three thirds of the total, rounded down. A total of
// 10 gives 3, 6 and 10.
int UserData::TaskStepThreshold(int step, int total) {
  float fraction = static_cast<float>(step + 1) / 3.0f;
  return static_cast<int>(std::floor(fraction * static_cast<float>(total)));
}

void UserData::ResetTask() {
  TaskData& task = localData.TaskData;
  task.CurrentTaskUIDList.clear();

  // Shuffles the pool in place, then takes its first tasks, so no pool element is dealt twice in a
  // set. Each position swaps with itself or a later one; j indexes the pool, so the upper bound of
  // Range must be exclusive.
  auto& pool = TaskUIDPool;
  auto& random = engine::Random::Shared();
  for (int i = 0; i + 1 < static_cast<int>(pool.size()); ++i) {
    int j = random.Range(i, static_cast<int>(pool.size()));
    std::swap(pool[static_cast<std::size_t>(i)], pool[static_cast<std::size_t>(j)]);
  }
  if (pool.size() < static_cast<std::size_t>(kTasksPerSet)) {
    engine::Log::Warning("The task table has " + std::to_string(pool.size()) +
                         " tasks; a task set needs " + std::to_string(kTasksPerSet));
  }
  for (std::size_t i = 0; i < pool.size() && i < static_cast<std::size_t>(kTasksPerSet); ++i) {
    // A dealt task starts at step 0 and not done.
    task.CurrentTaskUIDList.push_back(std::to_string(pool[i]) + "_0_0");
  }

  // The counters restart together with the bar, because tasks are measured against them: old
  // values would make new tasks claimable at once.
  task.TotalTaskStr = "0_0_0_0";
  task.TryTankList.clear();
  task.BulletUseList.clear();
  task.BulletUseCount = 0;
  task.PlayTimes = 0;
  task.KillMaxOneRound = 0;
  task.LevelUpTimes = 0;
  task.KillTotal = 0;
  task.PlayTime = 0;
  task.EarnCoin = 0;
  task.RelifeTimes = 0;
  task.ShotCount = 0;
  task.TryTankCount = static_cast<int>(task.TryTankList.size());
}

int UserData::GetTaskCounter(const std::string& key) const {
  return IntCounter(localData.TaskData, key).value_or(0);
}

int UserData::GetAchiveCounter(const std::string& key) const {
  return IntCounter(localData, key).value_or(0);
}

// Text that cannot be parsed, a finished task or a uid without a table row counts as not
// claimable. ClaimTaskStep relies on these checks.
bool UserData::IsTaskClaimable(const GameConfig& config, const std::string& text) const {
  auto entry = ParseTaskEntry(text);
  if (!entry || entry->done == 1) return false;
  const TableRow* row = config.TaskDataDict.TryGet(entry->uid);
  if (row == nullptr) return false;
  int total = TableRead::IntText(*row, "TotalCount");
  int value = GetTaskCounter(TableRead::Text(*row, "Key"));
  return value >= TaskStepThreshold(entry->step, total);
}

// Returns nothing when the step cannot be claimed, and an empty string when it was claimed but the
// row lists no reward for it. Only the record in memory changes; the set bar and saving are left
// to the caller.
std::optional<std::string> UserData::ClaimTaskStep(const GameConfig& config, std::size_t index) {
  auto& list = localData.TaskData.CurrentTaskUIDList;
  if (index >= list.size() || !IsTaskClaimable(config, list[index])) return std::nullopt;
  // Both dereferences hold because IsTaskClaimable has already parsed this entry and found its
  // row.
  TaskEntry entry = *ParseTaskEntry(list[index]);
  const TableRow& row = *config.TaskDataDict.TryGet(entry.uid);

  auto rewards = Rewards(row);
  std::optional<std::string> paid;
  if (entry.step >= 0 && static_cast<std::size_t>(entry.step) < rewards.size()) {
    paid = rewards[static_cast<std::size_t>(entry.step)];
    AddReward(*paid);
  }
  if (entry.step < 2) {
    entry.step += 1;
  } else {
    // The last step keeps its number and only sets done: uid 7 goes from "7_2_0" to "7_2_1".
    entry.step = 2;
    entry.done = 1;
  }
  list[index] = FormatTaskEntry(entry);
  return paid.value_or(std::string());
}

// Changes only the bar passed in. FinishTaskBarStep then settles it and writes it to the record.
void UserData::RaiseTaskBar(TaskBar& bar) {
  bar.start = bar.target;
  bar.target = bar.target + kBarStepPerClaim;
}

// From a fresh bar, RaiseTaskBar gives start 0 and target 0.2; this call moves start to 0.2, pays
// reward 0 and stores "0.2_0.2_1_0".
std::optional<std::string> UserData::FinishTaskBarStep(const GameConfig& config, TaskBar& bar) {
  bar.start = bar.target;
  std::optional<std::string> paid;
  // A full bar pays nothing from this list. rewardStep still advances and the bar is still stored.
  if (bar.start < 1.0f) {
    const auto& rewards = config.TotalTaskBounceList;
    if (bar.rewardStep >= 0 && static_cast<std::size_t>(bar.rewardStep) < rewards.size()) {
      paid = rewards[static_cast<std::size_t>(bar.rewardStep)];
      AddReward(*paid);
    }
  }
  bar.rewardStep += 1;
  localData.TaskData.TotalTaskStr = FormatTaskBar(bar);
  return paid;
}

std::string UserData::OpenBonusBox() {
  std::string reward = engine::Random::Shared().Range(0, 10) > 4 ? "m_1000" : "d_30";
  AddReward(reward);
  // Dealing a new set also empties the bar.
  ResetTask();
  return reward;
}

bool UserData::CheckTaskNeedGain(const GameConfig& config) const {
  const auto& list = localData.TaskData.CurrentTaskUIDList;
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return IsTaskClaimable(config, entry); });
}

// Not const, because GetAchiveStep may add an entry to the record while the pool is searched.
bool UserData::CheckAchiveNeedGain(const GameConfig& config) {
  for (int uid : AchiveUIDPool) {
    if (IsAchiveClaimable(config, uid)) return true;
  }
  return false;
}

bool UserData::CheckTaskOrAchiveNeedGain(const GameConfig& config) {
  return CheckTaskNeedGain(config) || CheckAchiveNeedGain(config);
}

int UserData::GetAchiveStep(int uid) {
  for (const auto& pair : localData.AchiveStepList) {
    if (pair.key == uid) return pair.value;
  }
  // The entry is created on first query, which SetAchiveStep depends on: it updates existing
  // entries and ignores an unknown uid.
  localData.AchiveStepList.push_back(ValueObject{uid, 0});
  return 0;
}

void UserData::SetAchiveStep(int uid, int value) {
  for (auto& pair : localData.AchiveStepList) {
    if (pair.key == uid) {
      pair.value = value;
      return;
    }
  }
}

bool UserData::IsAchiveClaimable(const GameConfig& config, int uid) {
  const TableRow* row = config.AchieveDataDict.TryGet(uid);
  if (row == nullptr) return false;
  auto targets = AchiveTargets(*row);
  if (targets.empty()) return false;
  int claimed = GetAchiveStep(uid);
  int steps = static_cast<int>(targets.size());
  if (claimed == steps) return false;
  // The claimed count is the index of the next target. With "10_50_100" and one step claimed the
  // target is 50; with three claimed the test above has already returned false.
  int target = targets[static_cast<std::size_t>(std::clamp(claimed, 0, steps - 1))];
  return GetAchiveCounter(TableRead::Text(*row, "Key")) >= target;
}

std::optional<std::string> UserData::ClaimAchiveStep(const GameConfig& config, int uid) {
  if (!IsAchiveClaimable(config, uid)) return std::nullopt;
  const TableRow& row = *config.AchieveDataDict.TryGet(uid);
  auto rewards = Rewards(row);
  // IsAchiveClaimable has already queried this uid, so its entry exists for SetAchiveStep below.
  int claimed = GetAchiveStep(uid);
  int count = static_cast<int>(rewards.size());
  std::string paid;
  if (count > 0) {
    paid = rewards[static_cast<std::size_t>(std::clamp(claimed, 0, count - 1))];
    AddReward(paid);
  }
  if (claimed < count) SetAchiveStep(uid, claimed + 1);
  return paid;
}

// Expects a kind and an amount, as in "m_1000" for money or "d_30" for diamonds. False means
// nothing was credited, as for "b_22", which TakeSignInReward handles itself. The record is not
// saved here.
bool UserData::AddReward(const std::string& reward) {
  auto separator = reward.find('_');
  if (separator == std::string::npos) return false;
  auto amount = ParseInt(reward.substr(separator + 1));
  if (!amount) return false;
  if (reward.find('m') != std::string::npos) {
    localData.Money += *amount;
  } else if (reward.find('d') != std::string::npos) {
    localData.Diamonds += *amount;
  } else {
    return false;
  }
  return true;
}

// Counts are taken from the lists instead of being incremented, so repeated calls do no harm, but
// they stay stale after a list changes until this runs.
void UserData::RefreshUnlockCounts() {
  localData.UnlockAvartarCount = static_cast<int>(localData.AvartarList.size());
  localData.UnlockTankCount = static_cast<int>(localData.OwnTankList.size());
  localData.UnlockBulletCount = static_cast<int>(localData.OwnBulletList.size());
}
