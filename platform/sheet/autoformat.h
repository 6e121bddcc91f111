#pragma once
// Automatic table formats. Each number applies a preset of this program's own to the area:
//
//   -4154 Simple:     heading row bold, thin lines above and under it and under the last row.
//   1  Classic 1:     heading row bold, thin line under it; first column bold; last row bold
//                     with a thin line above it.
//   2  Classic 2:     heading row bold, white on dark blue (11), first column bold, thin line
//                     under the heading row and under the last row.
//   3  Classic 3:     heading row bold, white on dark teal (49), medium line under it; first
//                     column bold; body on grey 25% (15).
//   4  Accounting 1:  heading row bold, thin line under it; figures "#,##0.00"; last row bold,
//                     thin line above it and a double line under it.
//   5  Accounting 2:  heading row bold italic, medium line under it; figures "#,##0.00"; thin
//                     line above the last row.
//   6  Accounting 3:  heading row bold, dark blue text (11) on tan (40), thin line under it;
//                     figures "#,##0.00"; last row with a thin line above, a double one under.
//   17 Accounting 4:  heading row bold, medium line under it; first column bold; figures
//                     "$#,##0.00"; last row bold, thin line above it and a double line under.
//   7  Colorful 1:    heading row bold, white on dark red (9); first column bold; body on tan
//                     (40); thin outline around the area.
//   8  Colorful 2:    heading row bold, white on plum (13); body on light yellow (19); thin
//                     outline around the area.
//   9  Colorful 3:    heading row bold, yellow (6) on indigo (55), medium line under it; body
//                     rows banded lavender (39) and none; thin line under the last row.
//   10 List 1:        heading row bold on grey 25% (15); body rows banded light grey (15) and
//                     none; thin line under the heading row.
//   11 List 2:        heading row bold, white on grey 50% (16); body rows banded pale green
//                     (35) and none; thin line under the heading row and the last row.
//   12 List 3:        heading row bold italic, dark blue text (11) on pale blue (37); body rows
//                     banded light turquoise (20) and none; medium line under the heading row.
//   13 3-D Effects 1: every cell on grey 25% (15), raised: white lines left and above, grey
//                     50% (16) lines right and under; heading row bold.
//   14 3-D Effects 2: as 3-D Effects 1 but sunken (the colours of the lines swapped), the
//                     heading row bold, white on grey 50% (16).
//   -4142 None:       the area's lines removed; nothing else changes.
//
// The heading row is the area's first row and the last row is read as a total row; figures
// are the cells below the heading row outside the first column (the first column holds the
// labels, unless it is the only one). Every preset but None centres the heading row. A preset
// never overrides what a cell was given explicitly (a number format, a fill, a font colour,
// bold or italic, an alignment): it only fills in where the cell has the default, and so None
// cannot tell a preset's fonts and fills from those given by hand and leaves them. With the
// width part on, each column of the area (None aside) is made wide enough for its longest
// shown value. The parts switch off number formats, fonts, alignment, borders, fills and
// widths independently, as the spreadsheet's AutoFormat arguments do.
#include <string>

#include "platform/sheet/model.h"

namespace sheet {

struct AutoFormatParts {
  bool number = true, font = true, alignment = true, border = true, pattern = true, width = true;
};

// False (nothing changed) for a format number without a preset, with the reason in `why` when
// it is given.
bool applyAutoFormat(Worksheet& ws, const Area& area, int format, const AutoFormatParts& parts,
                     std::string* why = nullptr);

}  // namespace sheet
