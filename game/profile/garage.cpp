// Tanks, shell kinds, timed upgrades and avatars of the profile.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "game/config/game_config.h"
#include "game/profile/user_data.h"

namespace {

// Whole number in `text`, or nothing.
std::optional<int> ParseInt(const std::string& text) {
  // Empty text, trailing characters and out-of-range numbers give nothing, so "12" parses to 12
  // while "12a" is refused.
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtol reports overflow only through errno and does not clear it on success, so a value left
  // by an earlier call would make good text look out of range.
  errno = 0;
  long value = std::strtol(begin, &end, 10);
  // The explicit bounds matter where long has 64 bits: 3000000000 then parses without an errno but
  // does not fit an int.
  if (end == begin || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// The uid of a shop shell key "UI_<uid>": the text after the first "_".
std::string ShellUidText(const std::string& key) {
  auto pos = key.find('_');
  return pos == std::string::npos ? key : key.substr(pos + 1);
}

// Upgrade cost factor: 1 up to level 1, then round((lv + 10) / 10) with halves to even.
int LevelFactor(int level) {
  if (level <= 1) return 1;
  // Level 4 gives 1.4 and so 1, level 5 gives 1.5 and so 2, and level 15 gives 2.5, which goes to
  // the even 2.
  return engine::RoundHalfEven(static_cast<float>(level + 10) / 10.0f);
}

// round(r) for r uniform in [0.8 x, x], in single precision.
int DrawAround(int x) {
  // For x = 100 the draw lies between 80 and 100.
  float low = 0.8f * static_cast<float>(x);
  float r = engine::Random::Shared().Range(low, static_cast<float>(x));
  return engine::RoundHalfEven(r);
}

}  // namespace

bool UserData::HasOwnTank(int tankId) const {
  return GetTankItemDataByUID(tankId) != nullptr;
}

bool UserData::HasOwnBullet(int shellUid) const {
  const auto& list = localData.OwnBulletList;
  return std::any_of(list.begin(), list.end(),
                     [&](const BulletItemData& item) { return item.UID == shellUid; });
}

void UserData::BuyTank(int tankId) {
  // One entry per tank id is kept, because the lookups stop at the first match. No coins are taken
  // here.
  if (HasOwnTank(tankId)) return;
  TankItemData item;
  item.UID = tankId;
  item.Level = 1;
  item.IsUpgradeComplete = true;
  // At level 1 the base time is 6, so the draw of 4.8 to 6 rounds to 5 or 6 seconds.
  item.TotalSeconds = GetNextTankLevelTime(1);
  item.Price = GetNextTankLevelPrice(1);
  // The price after next is drawn now (base 200, so 160 to 200), because SetTankItemData later
  // moves it into Price instead of drawing again.
  item.TempPrice = GetNextTankLevelPrice(2);
  localData.OwnTankList.push_back(item);
}

void UserData::BuyBullet(int shellUid) {
  if (HasOwnBullet(shellUid)) return;
  localData.OwnBulletList.push_back(BulletItemData{shellUid});
  std::string entry = "b_" + std::to_string(shellUid);
  // An owned shell is no longer a candidate for a try, so its entry goes. InitLockObject builds
  // entries in the same "b_<uid>" form.
  TryList.erase(std::remove(TryList.begin(), TryList.end(), entry), TryList.end());
}

TankItemData* UserData::GetTankItemDataByUID(int tankId) {
  for (auto& item : localData.OwnTankList) {
    // The pointer goes straight into OwnTankList. A later BuyTank can reallocate the list and
    // leave it dangling, so do not keep it across a purchase.
    if (item.UID == tankId) return &item;
  }
  return nullptr;
}

const TankItemData* UserData::GetTankItemDataByUID(int tankId) const {
  for (const auto& item : localData.OwnTankList) {
    if (item.UID == tankId) return &item;
  }
  return nullptr;
}

int UserData::GetIndexByUID(int tankId) const {
  const auto& list = localData.OwnTankList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].UID == tankId) return static_cast<int>(i);
  }
  // An id that is not owned gives 0 as well, the same answer as for the first tank.
  return 0;
}

void UserData::SetTankItemData(TankItemData& item) {
  item.TotalSeconds = GetNextTankLevelTime(item.Level);
  // Price must take over TempPrice before TempPrice is redrawn, and item.Level must already hold
  // the new level.
  item.Price = item.TempPrice;
  item.TempPrice = GetNextTankLevelPrice(item.Level + 1);
}

int UserData::GetNextTankLevelPrice(int level) {
  return DrawAround(level * 100 * LevelFactor(level));
}

int UserData::GetNextTankLevelTime(int level) {
  // Level 2 gives (120 - 60) * 2 = 120, so the upgrade takes 96 to 120 seconds.
  int x = level <= 1 ? 6 : (level * 60 - 60) * 2;
  return DrawAround(x);
}

bool UserData::CanStartTankUpgrade(const TankItemData& item) const {
  return item.IsUpgradeComplete && item.Level < MAX_TANK_LEVEL && localData.Money >= item.Price;
}

bool UserData::StartTankUpgrade(TankItemData& item) {
  // The check comes before any change, so a refused start costs nothing and leaves the tank as it
  // was.
  if (!CanStartTankUpgrade(item)) return false;
  localData.Money -= item.Price;
  item.StartTime = static_cast<int>(engine::Clock::NowSeconds());
  item.EndTime = item.StartTime + item.TotalSeconds;
  item.IsUpgradeComplete = false;
  return true;
}

void UserData::FinishTankUpgrade(TankItemData& item) {
  item.IsUpgradeComplete = true;
  item.Level += 1;
  SetTankItemData(item);
}

void UserData::ShortenTankUpgrade(TankItemData& item, int seconds) {
  // Only the end time moves. The level rises when FinishTankUpgrade runs, for example from the
  // next TankItemLevelUpSilence.
  if (item.IsUpgradeComplete) return;
  item.EndTime -= seconds;
}

void UserData::TankItemLevelUpSilence() {
  // One clock reading serves the whole list, and an upgrade ending exactly now counts as finished.
  auto now = engine::Clock::NowSeconds();
  for (auto& item : localData.OwnTankList) {
    if (!item.IsUpgradeComplete && item.EndTime <= now) FinishTankUpgrade(item);
  }
}

void UserData::InitLockObject(const GameConfig& config) {
  for (const auto& [key, row] : config.TankShopDataDict) {
    auto tankId = ParseInt(key);
    if (!tankId) continue;
    // In the tank table "Price" is compared with the player level, and -1 marks a tank that no
    // level unlocks.
    int level = TableRead::Int(row, "Price");
    if (config.IsDebugMode ||
        (level != -1 && localData.PlayerLevel >= level && !HasOwnTank(*tankId))) {
      BuyTank(*tankId);
    }
  }
  for (const auto& entry : config.bulletShopDataDict) {
    std::string uidText = ShellUidText(entry.first);
    auto uid = ParseInt(uidText);
    // A uid that is not a number cannot be owned, so its shell still goes on the try list. The
    // search below keeps repeated calls from adding duplicates.
    if (uid && HasOwnBullet(*uid)) continue;
    std::string tryEntry = "b_" + uidText;
    if (std::find(TryList.begin(), TryList.end(), tryEntry) == TryList.end()) {
      TryList.push_back(tryEntry);
    }
  }
}

bool UserData::CheckIfCanUnlockBullet(const GameConfig& config,
                                      const std::optional<std::string>& category) const {
  if (config.IsDebugMode) return false;
  for (const auto& [key, row] : config.bulletShopDataDict) {
    auto uid = ParseInt(ShellUidText(key));
    if (uid && HasOwnBullet(*uid)) continue;
    // Here "Price" is an amount of Diamonds. Without a category, a shell of any type counts.
    if (TableRead::IntText(row, "Price") > localData.Diamonds) continue;
    if (category && TableRead::Text(row, "Type") != *category) continue;
    return true;
  }
  return false;
}

void UserData::UnlockAvartars(int level) {
  auto& list = localData.AvartarList;
  for (int index = 0; index < AVATAR_COUNT; ++index) {
    // The whole range of indices is tested, so a jump over several levels still unlocks the
    // avatars in between.
    if (level >= GetAvartarUnlockLevel(index) &&
        std::find(list.begin(), list.end(), index) == list.end()) {
      list.push_back(index);
    }
  }
}

int UserData::GetAvartarUnlockLevel(int index) {
  // Index 0 unlocks at level 1, index 1 at 4 (4.28 floored) and index 2 at 7 (7.57 floored).
  return static_cast<int>(std::floor(static_cast<float>(index) * 3.2857144f + 1.0f));
}

bool UserData::CheckExistNewIcon() const {
  // Only the sizes are compared, which works while ClickAvartarList holds unlocked indices without
  // repeats.
  return localData.AvartarList.size() > localData.ClickAvartarList.size();
}
