/*
 * Finds a style's name by a linear scan of a fixed table of number and name pairs. A number
 * missing from the table gives nullptr, including the gaps between listed numbers.
 */
#include "platform/doc/underline.h"

namespace doc {

namespace {

struct UnderlineStyle {
  int number;
  const char* name;
};

// Each number appears once, so the scan's first hit is the only hit and the order of entries does
// not change any result.
constexpr UnderlineStyle kStyles[] = {
    {0, "none"},          {1, "single"},           {2, "words"},
    {3, "double"},        {4, "dotted"},           {6, "thick"},
    {7, "dash"},          {9, "dotDash"},          {10, "dotDotDash"},
    {11, "wave"},         {20, "dottedHeavy"},     {23, "dashedHeavy"},
    {25, "dashDotHeavy"}, {26, "dashDotDotHeavy"}, {27, "wavyHeavy"},
    {39, "dashLong"},     {43, "wavyDouble"},      {55, "dashLongHeavy"},
};

}  // namespace

const char* underlineName(int style) {
  for (const UnderlineStyle& s : kStyles)
    if (s.number == style) return s.name;
  return nullptr;
}

}  // namespace doc
