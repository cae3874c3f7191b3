/*
 * Each reading starts from one raw value: the fixed time if set, else the system clock, plus the
 * offset. It is rounded to a whole second before a local date is taken, so a fraction near
 * midnight can fall on the next day. Day numbers and date checks use no clock state.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace engine {
namespace {

std::optional<double> g_fixedSeconds;
double g_offsetSeconds = 0.0;

double RawSeconds() {
  double base;
  if (g_fixedSeconds) {
    base = *g_fixedSeconds;
  } else {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    base = std::chrono::duration<double>(since).count();
  }
  return base + g_offsetSeconds;
}

}  // namespace

std::int64_t Clock::NowSeconds() {
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<std::int64_t>(std::nearbyint(RawSeconds()));
}

Clock::Date Clock::LocalDate() {
  return LocalDateOf(NowSeconds());
}

Clock::Date Clock::LocalDateOf(std::int64_t secondsSinceEpoch) {
  std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  localtime_r(&t, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::int64_t Clock::DayNumber(const Date& date) {
  // Civil-date to day-count conversion over 400-year eras.
  std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted to round down: year -1 gives era
  // -1 and year 399 within it.
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  // Months count from March as 0, which puts the leap day last in the counted year.
  std::int64_t mp = (date.month + 9) % 12;
  std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468
  // gives 0.
  return era * 146097 + doe - 719468;
}

bool Clock::IsValidDate(const Date& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  int last = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day <= last;
}

void Clock::SetFixedTime(double secondsSinceEpoch) {
  g_fixedSeconds = secondsSinceEpoch;
}

void Clock::SetOffset(double seconds) {
  g_offsetSeconds = seconds;
}

void Clock::Reset() {
  g_fixedSeconds.reset();
  g_offsetSeconds = 0.0;
}

}  // namespace engine
