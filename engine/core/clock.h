#pragma once

#include <cstdint>

namespace engine {

// Wall-clock time for the rules that run on real time (timed upgrades, sign-in days, kill
// times). Game-time durations are not measured here.
//
// Tests pin or shift the clock; the shift applies on top of the system time, a fixed time
// replaces it. Reset() returns to the plain system clock.
class Clock {
 public:
  // A calendar date in the machine's local time zone.
  struct Date {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    bool operator==(const Date&) const = default;
  };

  // Whole seconds since 1970-01-01 00:00 UTC, rounded to the nearest second (halves to even).
  static std::int64_t NowSeconds();
  // The local calendar date of NowSeconds().
  static Date LocalDate();
  // The local calendar date at `secondsSinceEpoch`.
  static Date LocalDateOf(std::int64_t secondsSinceEpoch);

  // Days from 1970-01-01 to the date (negative before it), by the proleptic Gregorian calendar.
  static std::int64_t DayNumber(const Date& date);
  // True for a real calendar date (month 1 to 12, day within the month, leap years counted).
  static bool IsValidDate(const Date& date);

  // Freezes the clock at `secondsSinceEpoch` (fractions allowed, to test the rounding).
  static void SetFixedTime(double secondsSinceEpoch);
  // Shifts the clock by `seconds` (added to the system or fixed time).
  static void SetOffset(double seconds);
  // Back to the system clock with no shift.
  static void Reset();
};

}  // namespace engine
