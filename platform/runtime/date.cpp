/*
 * Converts between day numbers and calendar dates by counting days from 1 March of year 0 in
 * 400-year eras of 146097 days. kEpochOffset shifts that count so that 1 January 1801 lands on
 * kFirstDay, and the date pictures print the converted day, month and year.
 */
#include "platform/runtime/date.h"

#include <cmath>

namespace runtime {

namespace {

// Days from 1 March of year 0 (proleptic Gregorian), counted in 400-year eras.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // January and February count as months of the previous year, so a leap day falls at the end of
  // the counted year.
  y -= m <= 2;
  // Rounds the era down for negative years: year -1 gives (-1-399)/400 = -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days before the month, counted from March: April gives (153*1+2)/5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

CivilDate civilFromDays(std::int64_t z) {
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(era * 400 + yoe + (m <= 2)), m, d};
}

const std::int64_t kEpochOffset = kFirstDay - daysFromCivil(1801, 1, 1);

void putTwo(std::string& out, std::size_t at, int v) {
  out[at] = static_cast<char>('0' + v / 10 % 10);
  out[at + 1] = static_cast<char>('0' + v % 10);
}

std::string formatDate(double value, bool longYear) {
  std::string out = longYear ? "  /  /    " : "  /  /  ";
  // Written as !(value >= ...) so that NaN, which fails every comparison, also prints blanks.
  if (!(value >= static_cast<double>(kFirstDay)) || value >= static_cast<double>(lastDay() + 1)) {
    return out;
  }
  const CivilDate c = civilDate(static_cast<std::int64_t>(value));
  putTwo(out, 0, c.day);
  putTwo(out, 3, c.month);
  if (longYear) {
    putTwo(out, 6, c.year / 100);
    putTwo(out, 8, c.year % 100);
  } else {
    putTwo(out, 6, c.year % 100);
  }
  return out;
}

}  // namespace

std::int64_t dayNumber(int year, int month, int day) {
  std::int64_t y = year;
  std::int64_t m = static_cast<std::int64_t>(month) - 1;
  // Month 14 carries to February of the next year; month 0 gives (-1-11)/12 = -1, which is
  // December of the year before.
  y += m >= 0 ? m / 12 : (m - 11) / 12;
  m = ((m % 12) + 12) % 12;
  // Counting the day on from the first keeps out-of-month days linear.
  return daysFromCivil(y, static_cast<int>(m + 1), 1) + kEpochOffset +
         (static_cast<std::int64_t>(day) - 1);
}

CivilDate civilDate(std::int64_t n) {
  // Beyond about 270 million years the year no longer fits an int; stop there.
  constexpr std::int64_t kLimit = 100'000'000'000;
  if (n > kLimit) n = kLimit;
  if (n < -kLimit) n = -kLimit;
  return civilFromDays(n - kEpochOffset);
}

std::int64_t lastDay() {
  return dayNumber(9999, 12, 31);
}

std::string formatDateShort(double n) {
  return formatDate(n, false);
}
std::string formatDateLong(double n) {
  return formatDate(n, true);
}

}  // namespace runtime
