/*
 * Tests the engine clock: rounding to seconds, fixed time and offset, local dates, and calendar
 * arithmetic on dates. The clock's settings are static and the time zone belongs to the process,
 * so every test begins from a reset clock in UTC, and the clock is reset again afterwards.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace {

class ProfileClock : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    // Changing the variable is not enough by itself; tzset makes the C library read it again.
    tzset();
    engine::Clock::Reset();
  }
  void TearDown() override { engine::Clock::Reset(); }
};

TEST_F(ProfileClock, NowSecondsRoundsToTheNearestSecondWithHalvesToEven) {
  struct Case {
    double fixed;
    std::int64_t expected;
  };
  // The halves decide the rule: 1797940800.5 goes down to the even ...800, while 1797940801.5 goes
  // up to the even ...802. Both values are exact in a double, so they are true ties.
  const Case cases[] = {
      {1797940800.0, 1797940800}, {1797940800.4, 1797940800}, {1797940800.6, 1797940801},
      {1797940800.5, 1797940800}, {1797940801.5, 1797940802},
  };
  for (const auto& c : cases) {
    engine::Clock::SetFixedTime(c.fixed);
    EXPECT_EQ(engine::Clock::NowSeconds(), c.expected) << c.fixed;
  }
}

TEST_F(ProfileClock, OffsetShiftsFixedAndSystemTimeAndResetRestoresTheSystemClock) {
  engine::Clock::SetFixedTime(1000.0);
  engine::Clock::SetOffset(86400.0 * 2);
  EXPECT_EQ(engine::Clock::NowSeconds(), 1000 + 2 * 86400);

  engine::Clock::Reset();
  auto system = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  // The two clocks are read at slightly different moments, and one rounds while the other
  // truncates, hence the margin of 2 seconds.
  EXPECT_NEAR(static_cast<double>(engine::Clock::NowSeconds()), static_cast<double>(system), 2.0);

  engine::Clock::SetOffset(-3600.0);
  EXPECT_NEAR(static_cast<double>(engine::Clock::NowSeconds()), static_cast<double>(system - 3600),
              2.0);
}

TEST_F(ProfileClock, LocalDateFollowsTheTimeZone) {
  engine::Clock::SetFixedTime(1797940800.0);  // 2026-12-22 12:00 UTC
  EXPECT_EQ(engine::Clock::LocalDate(), (engine::Clock::Date{2026, 12, 22}));
  engine::Clock::SetFixedTime(1797940800.0 + 12 * 3600);  // midnight: the next day
  EXPECT_EQ(engine::Clock::LocalDate(), (engine::Clock::Date{2026, 12, 23}));

  // The fixed time stays the same and only the zone changes. New York is five hours behind UTC in
  // December, so it is 19:00 there.
  setenv("TZ", "America/New_York", 1);
  tzset();
  // 2026-12-23 00:00 UTC is still the evening of the 22nd in New York.
  EXPECT_EQ(engine::Clock::LocalDate(), (engine::Clock::Date{2026, 12, 22}));
  // TearDown resets only the clock, so the test puts the zone back itself.
  setenv("TZ", "UTC", 1);
  tzset();
}

TEST_F(ProfileClock, DayNumbersCountCalendarDays) {
  using D = engine::Clock::Date;
  EXPECT_EQ(engine::Clock::DayNumber(D{1970, 1, 1}), 0);
  EXPECT_EQ(engine::Clock::DayNumber(D{1969, 12, 31}), -1);
  // The integer division drops the half day: 1797940800 / 86400 is 20809.5, giving day 20809.
  EXPECT_EQ(engine::Clock::DayNumber(D{2026, 12, 22}), 1797940800 / 86400);
  EXPECT_EQ(engine::Clock::DayNumber(D{2025, 1, 1}) - engine::Clock::DayNumber(D{2024, 12, 31}), 1);
  // 2024 has a February 29 in between, so the gap is 2. 2100 is divisible by 100 but not by 400,
  // so the gap in the next line is 1.
  EXPECT_EQ(engine::Clock::DayNumber(D{2024, 3, 1}) - engine::Clock::DayNumber(D{2024, 2, 28}), 2);
  EXPECT_EQ(engine::Clock::DayNumber(D{2100, 3, 1}) - engine::Clock::DayNumber(D{2100, 2, 28}), 1);
}

TEST_F(ProfileClock, ValidDatesFollowMonthLengthsAndLeapYears) {
  struct Case {
    engine::Clock::Date date;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it, and 1900 is not. Month 0 and day 0 are refused as
  // well as values that are too high.
  const Case cases[] = {
      {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{2000, 2, 29}, true},
      {{1900, 2, 29}, false}, {{2026, 4, 31}, false}, {{2026, 12, 31}, true},
      {{2026, 13, 1}, false}, {{2026, 0, 10}, false}, {{2026, 6, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Clock::IsValidDate(c.date), c.valid)
        << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
}

}  // namespace
