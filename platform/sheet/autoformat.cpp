#include "platform/sheet/autoformat.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sheet {

namespace {

struct Preset {
  int format;
  bool headBold = false, headItalic = false;
  std::uint8_t headFont = 0, headFill = 0;
  bool firstColumnBold = false;
  std::uint8_t bodyFill = 0;  // 0: none
  bool banded = false;        // bodyFill on every other body row
  std::int16_t headLineWeight = 0;
  bool lastLine = false, outline = false;
  std::int16_t headTopWeight = 0;   // a line above the heading row
  bool totalBold = false;           // the last row, read as a total
  std::int16_t totalTopWeight = 0;  // a line above the last row
  bool totalDouble = false;         // a double line under the last row
  const char* figures = nullptr;    // the number format of the figures
  int relief = 0;                   // 1 raised, -1 sunken: light and dark edges on each cell
  bool centreHead = true, widths = true;
};

constexpr std::int16_t kLineDouble = -4119;
constexpr std::uint8_t kWhite = 2, kGrey50 = 16;

constexpr std::array<Preset, 17> kPresets{{
    {.format = 2,
     .headBold = true,
     .headFont = 2,
     .headFill = 11,
     .firstColumnBold = true,
     .headLineWeight = kWeightThin,
     .lastLine = true},
    {.format = 8, .headBold = true, .headFont = 2, .headFill = 13, .bodyFill = 19, .outline = true},
    {.format = 10,
     .headBold = true,
     .headFill = 15,
     .bodyFill = 15,
     .banded = true,
     .headLineWeight = kWeightThin},
    {.format = 11,
     .headBold = true,
     .headFont = 2,
     .headFill = 16,
     .bodyFill = 35,
     .banded = true,
     .headLineWeight = kWeightThin,
     .lastLine = true},
    {.format = 12,
     .headBold = true,
     .headItalic = true,
     .headFont = 11,
     .headFill = 37,
     .bodyFill = 20,
     .banded = true,
     .headLineWeight = kWeightMedium},
    {.format = -4154,
     .headBold = true,
     .headLineWeight = kWeightThin,
     .lastLine = true,
     .headTopWeight = kWeightThin},
    {.format = 1,
     .headBold = true,
     .firstColumnBold = true,
     .headLineWeight = kWeightThin,
     .totalBold = true,
     .totalTopWeight = kWeightThin},
    {.format = 3,
     .headBold = true,
     .headFont = 2,
     .headFill = 49,
     .firstColumnBold = true,
     .bodyFill = 15,
     .headLineWeight = kWeightMedium},
    {.format = 4,
     .headBold = true,
     .headLineWeight = kWeightThin,
     .totalBold = true,
     .totalTopWeight = kWeightThin,
     .totalDouble = true,
     .figures = "#,##0.00"},
    {.format = 5,
     .headBold = true,
     .headItalic = true,
     .headLineWeight = kWeightMedium,
     .totalTopWeight = kWeightThin,
     .figures = "#,##0.00"},
    {.format = 6,
     .headBold = true,
     .headFont = 11,
     .headFill = 40,
     .headLineWeight = kWeightThin,
     .totalTopWeight = kWeightThin,
     .totalDouble = true,
     .figures = "#,##0.00"},
    {.format = 17,
     .headBold = true,
     .firstColumnBold = true,
     .headLineWeight = kWeightMedium,
     .totalBold = true,
     .totalTopWeight = kWeightThin,
     .totalDouble = true,
     .figures = "$#,##0.00"},
    {.format = 7,
     .headBold = true,
     .headFont = 2,
     .headFill = 9,
     .firstColumnBold = true,
     .bodyFill = 40,
     .outline = true},
    {.format = 9,
     .headBold = true,
     .headFont = 6,
     .headFill = 55,
     .bodyFill = 39,
     .banded = true,
     .headLineWeight = kWeightMedium,
     .lastLine = true},
    {.format = 13, .headBold = true, .headFill = 15, .bodyFill = 15, .relief = 1},
    {.format = 14,
     .headBold = true,
     .headFont = 2,
     .headFill = kGrey50,
     .bodyFill = 15,
     .relief = -1},
    {.format = -4142, .centreHead = false, .widths = false},
}};

void line(Style& s, BorderSide side, std::int16_t weight, std::uint8_t color = 0,
          std::int16_t style = kLineContinuous) {
  s.borders[side].line = style;
  s.borders[side].weight = weight;
  s.borders[side].color = color;
}

// The length of the value's text, or `longest` when the text could not be longer.
std::size_t shownLength(const CellValue& v, std::size_t longest) {
  return displayLengthLimit(v) <= longest ? longest : displayLength(v);
}

}  // namespace

bool applyAutoFormat(Worksheet& ws, const Area& area, int format, const AutoFormatParts& parts,
                     std::string* why) {
  const auto p = std::find_if(kPresets.begin(), kPresets.end(),
                              [&](const Preset& x) { return x.format == format; });
  if (p == kPresets.end()) {
    if (why) {
      *why = "format " + std::to_string(format) + " has no preset";
      if ((format >= 21 && format <= 40) || format == 42)
        *why += " (the report and table formats are for pivot tables)";
      else if (format == 15 || format == 16 || format == 19 || format == 20)
        *why += " (the local formats belong to other language versions)";
    }
    return false;
  }
  // Whole rows or columns would style a million cells; the preset covers the used part.
  Area a = area;
  if (a.count() > Worksheet::kMaxStyledCells) {
    int r2 = a.r1, c2 = a.c1;
    ws.forEachIn(a,
                 [&](int r, int c, const CellRef&) { r2 = std::max(r2, r), c2 = std::max(c2, c); });
    a = Area{a.r1, a.c1, r2, c2};
    if (a.count() > Worksheet::kMaxStyledCells) {
      if (why) *why = "the used part of the area has more than 65536 cells";
      return false;
    }
  }
  // What the preset does to a cell depends on its style and on where it stands in the area
  // (heading, banded, last row, first or last column); each such pair is worked out once.
  struct Known {
    unsigned place;
    std::uint32_t from, to;
  };
  std::vector<Known> known;
  std::size_t lastHit = 0;
  StyleTable& styles = ws.book().styles();
  ws.restyleIndexes(a, [&](int r, int c, std::uint32_t from) {
    const bool head = r == a.r1;
    const bool banded = !head && (!p->banded || (r - a.r1) % 2 == 1);
    const unsigned place = unsigned(head) | unsigned(banded) << 1 | unsigned(r == a.r2) << 2 |
                           unsigned(c == a.c1) << 3 | unsigned(c == a.c2) << 4;
    const auto matches = [&](const Known& k) { return k.place == place && k.from == from; };
    if (lastHit < known.size() && matches(known[lastHit])) return known[lastHit].to;
    for (std::size_t i = 0; i < known.size(); ++i)
      if (matches(known[i])) return known[lastHit = i].to;
    Style s = styles.get(from);
    const bool total = !head && r == a.r2;
    // The preset lies under what the cell was given explicitly: a heading styled by hand, a
    // centred figure or a bold total keep their look.
    if (parts.number && p->figures && !head && (c != a.c1 || a.c1 == a.c2) &&
        s.numberFormat == "General")
      s.numberFormat = p->figures;
    if (parts.font) {
      s.bold = s.bold ||
               (head ? p->headBold : (p->firstColumnBold && c == a.c1) || (p->totalBold && total));
      s.italic = s.italic || (head && p->headItalic);
      if (s.fontColor == 0) s.fontColor = head ? p->headFont : 0;
    }
    if (parts.pattern && s.fillColor == 0)
      s.fillColor = head ? p->headFill : banded ? p->bodyFill : 0;
    if (parts.alignment && p->centreHead && s.halign == HAlign::General && head)
      s.halign = HAlign::Center;
    if (parts.border) {
      s.borders = {};
      if (head && p->headTopWeight) line(s, kTop, p->headTopWeight);
      if (head && p->headLineWeight) line(s, kBottom, p->headLineWeight);
      if (total && p->totalTopWeight) line(s, kTop, p->totalTopWeight);
      if (r == a.r2 && p->lastLine) line(s, kBottom, kWeightThin);
      if (total && p->totalDouble) line(s, kBottom, kWeightThin, 0, kLineDouble);
      if (p->outline) {
        if (r == a.r1) line(s, kTop, kWeightThin);
        if (r == a.r2) line(s, kBottom, kWeightThin);
        if (c == a.c1) line(s, kLeft, kWeightThin);
        if (c == a.c2) line(s, kRight, kWeightThin);
      }
      if (p->relief) {
        const std::uint8_t light = p->relief > 0 ? kWhite : kGrey50;
        const std::uint8_t dark = p->relief > 0 ? kGrey50 : kWhite;
        line(s, kLeft, kWeightThin, light);
        line(s, kTop, kWeightThin, light);
        line(s, kBottom, kWeightThin, dark);
        line(s, kRight, kWeightThin, dark);
      }
    }
    // Styles are kept once each, so an unchanged style keeps its index.
    const std::uint32_t to = s == styles.get(from) ? from : styles.intern(s);
    lastHit = known.size();
    known.push_back({place, from, to});
    return to;
  });
  if (parts.width && p->widths) {
    // Only cells that exist show anything; a formula's value is the one already computed
    // unless a change made it stale.
    std::vector<std::size_t> longest(std::size_t(a.cols()));
    std::vector<std::pair<int, int>> formulas;
    ws.forEachIn(a, [&](int r, int c, const CellRef& cell) {
      std::size_t& l = longest[std::size_t(c - a.c1)];
      if (cell.isFormula())
        formulas.emplace_back(r, c);
      else if (cell.slot().kind == Slot::Kind::Text)
        l = std::max(l, ws.text(cell.slot()).size());
      else if (cell.hasContent())
        l = std::max(l, shownLength(cell.value(), l));
    });
    for (auto [r, c] : formulas) {
      std::size_t& l = longest[std::size_t(c - a.c1)];
      l = std::max(l, shownLength(ws.value(r, c), l));
    }
    for (int c = a.c1; c <= a.c2; ++c)
      if (const std::size_t l = longest[std::size_t(c - a.c1)])
        ws.setColumnWidth(c, std::min(255.0, double(l) + 1.43));
  }
  return true;
}

}  // namespace sheet
