#pragma once
// Automatic table formats. Each number applies a preset of this program's own to the area:
//
//   2  Classic 2:  heading row bold, white on dark blue (11), first column bold, thin line
//                  under the heading row and under the last row.
//   8  Colorful 2: heading row bold, white on plum (13); body on light yellow (19); thin
//                  outline around the area.
//   10 List 1:     heading row bold on grey 25% (15); body rows banded light grey (15) and
//                  none; thin line under the heading row.
//   11 List 2:     heading row bold, white on grey 50% (16); body rows banded pale green (35)
//                  and none; thin line under the heading row and the last row.
//   12 List 3:     heading row bold italic, dark blue text (11) on pale blue (37); body rows
//                  banded light turquoise (20) and none; medium line under the heading row.
//
// The heading row is the area's first row. Every preset centres the heading row and keeps the
// cells' number formats. A preset never overrides what a cell was given explicitly (a fill, a
// font colour, bold or italic, an alignment): it only fills in where the cell has the default; with the width part on, each column of the area is made wide enough
// for its longest shown value. The parts switch off fonts, alignment, borders, fills and
// widths independently, as the spreadsheet's AutoFormat arguments do.
#include "platform/sheet/model.h"

namespace sheet {

struct AutoFormatParts {
  bool number = true, font = true, alignment = true, border = true, pattern = true, width = true;
};

// False (nothing changed) for a format number without a preset.
bool applyAutoFormat(Worksheet& ws, const Area& area, int format, const AutoFormatParts& parts);

}  // namespace sheet
