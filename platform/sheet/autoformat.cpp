#include "platform/sheet/autoformat.h"

#include <algorithm>
#include <array>
#include <vector>

namespace sheet {

namespace {

struct Preset {
  int format;
  bool headBold, headItalic;
  std::uint8_t headFont, headFill;
  bool firstColumnBold;
  std::uint8_t bodyFill;  // 0: none
  bool banded;            // bodyFill on every other body row
  std::int16_t headLineWeight;
  bool lastLine, outline;
};

constexpr std::array<Preset, 5> kPresets{{
    {2, true, false, 2, 11, true, 0, false, kWeightThin, true, false},
    {8, true, false, 2, 13, false, 19, false, 0, false, true},
    {10, true, false, 0, 15, false, 15, true, kWeightThin, false, false},
    {11, true, false, 2, 16, false, 35, true, kWeightThin, true, false},
    {12, true, true, 11, 37, false, 20, true, kWeightMedium, false, false},
}};

void line(Style& s, BorderSide side, std::int16_t weight) {
  s.borders[side].line = kLineContinuous;
  s.borders[side].weight = weight;
  s.borders[side].color = 0;
}

// The length of the value's text, or `longest` when the text could not be longer.
std::size_t shownLength(const CellValue& v, std::size_t longest) {
  return displayLengthLimit(v) <= longest ? longest : displayLength(v);
}

}  // namespace

bool applyAutoFormat(Worksheet& ws, const Area& area, int format, const AutoFormatParts& parts) {
  const auto p = std::find_if(kPresets.begin(), kPresets.end(),
                              [&](const Preset& x) { return x.format == format; });
  if (p == kPresets.end()) return false;
  // Whole rows or columns would style a million cells; the preset covers the used part.
  Area a = area;
  if (a.count() > Worksheet::kMaxStyledCells) {
    int r2 = a.r1, c2 = a.c1;
    ws.forEachIn(a,
                 [&](int r, int c, const CellRef&) { r2 = std::max(r2, r), c2 = std::max(c2, c); });
    a = Area{a.r1, a.c1, r2, c2};
    if (a.count() > Worksheet::kMaxStyledCells) return false;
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
    // The preset lies under what the cell was given explicitly: a heading styled by hand, a
    // centred figure or a bold total keep their look.
    if (parts.font) {
      s.bold = s.bold || (head ? p->headBold : (p->firstColumnBold && c == a.c1));
      s.italic = s.italic || (head && p->headItalic);
      if (s.fontColor == 0) s.fontColor = head ? p->headFont : 0;
    }
    if (parts.pattern && s.fillColor == 0)
      s.fillColor = head ? p->headFill : banded ? p->bodyFill : 0;
    if (parts.alignment && s.halign == HAlign::General && head) s.halign = HAlign::Center;
    if (parts.border) {
      s.borders = {};
      if (head && p->headLineWeight) line(s, kBottom, p->headLineWeight);
      if (r == a.r2 && p->lastLine) line(s, kBottom, kWeightThin);
      if (p->outline) {
        if (r == a.r1) line(s, kTop, kWeightThin);
        if (r == a.r2) line(s, kBottom, kWeightThin);
        if (c == a.c1) line(s, kLeft, kWeightThin);
        if (c == a.c2) line(s, kRight, kWeightThin);
      }
    }
    // Styles are kept once each, so an unchanged style keeps its index.
    const std::uint32_t to = s == styles.get(from) ? from : styles.intern(s);
    lastHit = known.size();
    known.push_back({place, from, to});
    return to;
  });
  if (parts.width) {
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
