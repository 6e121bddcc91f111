#pragma once
// Dates are day numbers: day 4 is 1 January 1801, counting on in the Gregorian calendar.
#include <cstdint>
#include <string>

namespace runtime {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

inline constexpr std::int64_t kFirstDay = 4;  // 1 January 1801

// Day number of a calendar date. A month outside 1..12 carries into the year and a day
// outside the month counts on from the first of the month (31 February is 3 March).
std::int64_t dayNumber(int year, int month, int day);
// Calendar date of a day number; the calendar runs on both ways (day numbers beyond
// +-10^11 are held there).
CivilDate civilDate(std::int64_t dayNumber);

// The last day number a date picture prints: 31 December 9999.
std::int64_t lastDay();

// Date pictures: "dd/mm/yy" (8 characters) and "dd/mm/yyyy" (10). A value below day 4, past
// 31 December 9999 or not a number prints blanks in the digit positions, keeping the "/".
// A fraction of a day is cut off.
std::string formatDateShort(double dayNumber);  // "D5"
std::string formatDateLong(double dayNumber);   // "D6"

}  // namespace runtime
