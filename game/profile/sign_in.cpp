// The daily sign-in: the stored date and streak, and the rewards of the seven-day cycle.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/preferences.h"
#include "game/profile/user_data.h"

namespace {

constexpr int kShellRewardUid = 22;  // day 4
constexpr int kTankRewardId = 4;     // day 5

// "yyyyMMdd" into a date; nothing unless it is eight digits naming a real date.
std::optional<engine::Clock::Date> ParseSignInDate(const std::string& text) {
  // Length and digits are checked before the conversions, so std::stoi never meets text it would
  // throw on.
  if (text.size() != 8) return std::nullopt;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  engine::Clock::Date date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                           std::stoi(text.substr(6, 2))};
  if (!engine::Clock::IsValidDate(date)) return std::nullopt;
  return date;
}

}  // namespace

// Returns 0 when the stored date is today, 1 when it is yesterday, and -1 when it is missing,
// unreadable, older or in the future. Day numbers are subtracted, so the 31st followed by the 1st
// still gives 1.
int UserData::CheckLastLogIn() const {
  auto date = ParseSignInDate(Store().GetString(LAST_LOGIN_KEY));
  if (!date) return -1;
  auto days =
      engine::Clock::DayNumber(engine::Clock::LocalDate()) - engine::Clock::DayNumber(*date);
  if (days == 0) return 0;
  if (days == 1) return 1;
  return -1;
}

int UserData::GetConsecutiveLogInNum() const {
  auto count = Store().GetInt(CONSECUTIVE_LOGIN_KEY, 0);
  // Clamped first, because the stored count may not fit an int.
  return static_cast<int>(std::clamp<std::int64_t>(count, INT32_MIN, INT32_MAX));
}

void UserData::ConsecutiveDaysAddOne() {
  Store().SetInt(CONSECUTIVE_LOGIN_KEY, GetConsecutiveLogInNum() + 1);
}

void UserData::ResetConsecutiveDays() {
  Store().SetInt(CONSECUTIVE_LOGIN_KEY, 0);
}

void UserData::SaveLastLogin() {
  auto today = engine::Clock::LocalDate();
  char text[16];
  // Zero padding gives the eight digits ParseSignInDate insists on: month 3 is written 03.
  std::snprintf(text, sizeof text, "%04d%02d%02d", today.year, today.month, today.day);
  Store().SetString(LAST_LOGIN_KEY, text);
}

void UserData::CheckConsecutiveLogIn() {
  // A missed day restarts the cycle, and so does the start after a completed cycle.
  if (GetConsecutiveLogInNum() > 6 || CheckLastLogIn() == -1) ResetConsecutiveDays();
}

// Index 0 is day 1. The entries for days 4 and 5 depend on what is owned now, so a list kept
// across a purchase goes stale.
std::vector<std::string> UserData::GetSignInRewards() const {
  return {
      "m_1000",
      "d_200",
      "m_3000",
      HasOwnBullet(kShellRewardUid) ? "m_5000" : "b_" + std::to_string(kShellRewardUid),
      HasOwnTank(kTankRewardId) ? "d_600" : "t_" + std::to_string(kTankRewardId),
      "m_10000",
      "d_2000",
  };
}

// A false return comes before the streak and date change, so a reward that cannot be read does not
// use up the day.
bool UserData::TakeSignInReward(const std::string& reward) {
  if (reward.rfind("b_", 0) == 0 || reward.rfind("t_", 0) == 0) {
    std::string idText = reward.substr(2);
    // At most nine digits pass, so the largest id, 999999999, fits an int.
    if (idText.empty() || idText.find_first_not_of("0123456789") != std::string::npos ||
        idText.size() > 9) {
      return false;
    }
    int id = std::stoi(idText);
    if (reward[0] == 'b') {
      BuyBullet(id);
      playerData.BulletID = id;
    } else {
      BuyTank(id);
      playerData.ID = id;
    }
  } else if (!AddReward(reward)) {
    return false;
  }
  // The count and date go into the store first, because Save ends by saving that same store.
  ConsecutiveDaysAddOne();
  SaveLastLogin();
  Save();
  return true;
}
