#include "platform/sheet/read/column_width.h"

#include <algorithm>
#include <cmath>

namespace sheetread {

double characterWidth(double stored) {
  constexpr double kDigit = 7, kMargin = 5;
  constexpr double kWidest = 255;  // the widest column the spreadsheet allows
  if (!(stored > 0)) return 0;
  if (stored > kWidest + 1) stored = kWidest + 1;
  const double pixels = std::floor(stored * kDigit + 0.5);
  // Below one character the margin shrinks with the column.
  const double chars =
      pixels < kDigit + kMargin ? pixels / (kDigit + kMargin) : (pixels - kMargin) / kDigit;
  return std::min(std::round(chars * 100) / 100, kWidest);
}

}  // namespace sheetread
