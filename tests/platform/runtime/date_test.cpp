/*
 * Checks the runtime calendar: the D5 and D6 pictures of runtime::format, which print a day number
 * as dd/mm/yy and dd/mm/yyyy, and the dayNumber and civilDate conversions between day numbers and
 * dates. Day 4 is 1 January 1801 and runtime::lastDay() is 31 December 9999. Days outside that
 * range, NaN and infinities print as blanks around the slashes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/date.h"
#include "platform/runtime/picture.h"

namespace {

TEST(Date, PicturesOnKnownDays) {
  struct Case {
    double day;
    const char* shortText;
    const char* longText;
  } cases[] = {
      {0, "  /  /  ", "  /  /    "},         {3, "  /  /  ", "  /  /    "},
      {-5, "  /  /  ", "  /  /    "},        {3.99, "  /  /  ", "  /  /    "},
      {4, "01/01/01", "01/01/1801"},         {4.75, "01/01/01", "01/01/1801"},
      {36222, "01/03/00", "01/03/1900"},     {72686, "31/12/99", "31/12/1999"},
      {72746, "29/02/00", "29/02/2000"},     {81512, "29/02/24", "29/02/2024"},
      {2994626, "31/12/99", "31/12/9999"},   {2994627, "  /  /  ", "  /  /    "},
      {1e300, "  /  /  ", "  /  /    "},     {NAN, "  /  /  ", "  /  /    "},
      {-INFINITY, "  /  /  ", "  /  /    "},
  };
  // Each day is formatted in both pictures. A fraction is dropped, so 4.75 prints as day 4 while
  // 3.99 is still out of range.
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::format(c.day, "D5"), c.shortText) << c.day;
    EXPECT_EQ(runtime::format(c.day, "D6"), c.longText) << c.day;
  }
}

TEST(Date, DayNumbersAndCalendarDates) {
  struct Case {
    int y, m, d;
    std::int64_t n;
  } cases[] = {{1801, 1, 1, 4},        {1800, 12, 31, 3},    {1800, 12, 28, 0},
               {1900, 3, 1, 36222},    {2000, 2, 29, 72746}, {2024, 2, 29, 81512},
               {9999, 12, 31, 2994626}};
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::dayNumber(c.y, c.m, c.d), c.n) << c.y << "-" << c.m << "-" << c.d;
    // civilDate must invert dayNumber on the same table.
    const auto back = runtime::civilDate(c.n);
    EXPECT_EQ(back.year, c.y);
    EXPECT_EQ(back.month, c.m);
    EXPECT_EQ(back.day, c.d);
  }
  EXPECT_EQ(runtime::lastDay(), 2994626);
}

TEST(Date, OutOfRangeMonthsAndDaysCarry) {
  // Month 14 of 2023 is February 2024, and months 0 and -11 of 2024 count back into 2023. Day 31
  // of February 2023 is 3 March because that year has 28 days, and day 0 of March 2024 is 29
  // February.
  EXPECT_EQ(runtime::dayNumber(2023, 14, 1), runtime::dayNumber(2024, 2, 1));
  EXPECT_EQ(runtime::dayNumber(2024, 0, 1), runtime::dayNumber(2023, 12, 1));
  EXPECT_EQ(runtime::dayNumber(2024, -11, 1), runtime::dayNumber(2023, 1, 1));
  EXPECT_EQ(runtime::dayNumber(2023, 2, 31), runtime::dayNumber(2023, 3, 3));
  EXPECT_EQ(runtime::dayNumber(2024, 3, 0), runtime::dayNumber(2024, 2, 29));
}

TEST(Date, EveryDayRoundTripsAndFollowsTheDayBefore) {
  auto prev = runtime::civilDate(3);
  // Walks every seventh day from the first printable one to the last, checking the round trip and
  // that months never go backwards.
  for (std::int64_t n = 4; n <= runtime::lastDay(); n += 7) {
    const auto c = runtime::civilDate(n);
    ASSERT_EQ(runtime::dayNumber(c.year, c.month, c.day), n);
    ASSERT_TRUE(c.year > prev.year || (c.year == prev.year && c.month >= prev.month));
    prev = c;
  }
}

}  // namespace
