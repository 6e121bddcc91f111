#pragma once
// Display pictures: numbers and dates as fixed-width text for report lines and headings.
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// "N [$] [-] [fill] width [. places] [b|B]". The fill is "0" (zeros between the sign or "$"
// and the digits), "_" (blanks) or "*" (asterisks in front); without one the field is padded
// with blanks in front. Thousands are grouped with "," unless the fill is "0" or "_".
struct NumberPicture {
  bool currency = false;      // "$" floating right before the first digit
  bool leadingMinus = false;  // "-": a negative value always shows its "-" anyway
  char fill = ' ';
  int width = 0;
  int places = 0;
  bool blankWhenZero = false;
};

inline constexpr int kMaxPictureWidth = 255;

// nullopt when the text is not a numeric picture (also a width of 0 or above
// kMaxPictureWidth).
std::optional<NumberPicture> parseNumberPicture(std::string_view picture);

// Always exactly `width` characters. Rounds half away from zero on the value's shortest decimal
// form; zero never shows a minus. A figure that does not fit loses its grouping first, then
// decimals one at a time (rounded again); only a figure that still does not fit, NaN and the
// infinities give a field of "#". Digits are never cut.
std::string formatNumber(double value, const NumberPicture& picture);

// Numeric pictures, "D5" (dd/mm/yy) and "D6" (dd/mm/yyyy). A text that is no picture known
// here gives the plain number, so a slip in a picture shows the value rather than losing it.
std::string format(double value, std::string_view picture);

}  // namespace runtime
