/*
 * Writes each solution block as a band of rows on one sheet: three heading lines and a heading
 * row, then used ingredients in columns 1–11 with a cost formula and totals, rejected ingredients
 * in 13–16 and nutrients in 18–24. The three lists grow downward from the same heading row, so
 * their cells arrive out of row order. Each block's cells are therefore gathered as RefCell
 * entries, sorted by row and column and only then written. Formats are added to the workbook once
 * per call and shared by all blocks. The next block starts four rows below the longest list.
 */
#include "bench/solution_reference.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/text/cp1252.h"

namespace bench {
namespace {

constexpr const char* kMoney = "$###,##0.0000";

// One cell of the reference workbook, kept until its block is written in row order (the
// constant-memory mode takes rows in order only).
struct RefCell {
  // Row and column are 1-based, as the routines use them; they are shifted to zero-based only when
  // written.
  int row, col;
  enum class Kind { Text, Number, Formula } kind;
  // Holds the text of a Text cell or the formula of a Formula cell.
  std::string text;
  // Holds the value of a Number cell or the cached result of a Formula cell.
  double number;
  // The format belongs to the workbook; the cell only points to it.
  lxw_format* format;
};

}  // namespace

void writeSolutionReference(lxw_workbook* wb,
                            const std::vector<reports::data::SolutionBlock>& blocks) {
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  // Each call adds a new format to the workbook. All of them get 12-point type, and heading
  // formats get white text on grey.
  const auto format = [&](const char* numberFormat, bool centred, bool bold = false,
                          bool heading = false) {
    lxw_format* f = workbook_add_format(wb);
    if (numberFormat) format_set_num_format(f, numberFormat);
    if (centred) format_set_align(f, LXW_ALIGN_CENTER);
    if (bold) format_set_bold(f);
    if (heading) {
      format_set_bg_color(f, 0x808080);
      format_set_font_color(f, LXW_COLOR_WHITE);
    }
    format_set_font_size(f, 12);
    return f;
  };
  lxw_format* bold = format(nullptr, false, true);
  lxw_format* head = format(nullptr, true, true, true);
  lxw_format* pct = format("##0.000", true);
  lxw_format* money = format(kMoney, true);
  lxw_format* code = format("###0", true);
  lxw_format* limit = format("$###,###0.0000", true);
  lxw_format* total = format(nullptr, true, true);
  lxw_format* plainMoney = format(kMoney, false);
  lxw_format* plainCode = format("###0", false);
  lxw_format* nutValue = format("###,##0.0000", false);
  lxw_format* nutLimit = format("###,###0.0000", false);
  // This sets columns A to X, the 24 columns the widest list reaches, to a width of 12.
  for (int c = 0; c < 24; ++c) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
  std::vector<RefCell> cells;
  const auto text = [&](int r, int c, const std::string& s, lxw_format* f = nullptr) {
    // Text is converted to UTF-8, the encoding libxlsxwriter takes.
    cells.push_back({r, c, RefCell::Kind::Text, text::toUtf8(s), 0, f});
  };
  const auto number = [&](int r, int c, double v, lxw_format* f) {
    cells.push_back({r, c, RefCell::Kind::Number, {}, v, f});
  };
  const auto formula = [&](int r, int c, std::string f, double v, lxw_format* fmt) {
    cells.push_back({r, c, RefCell::Kind::Formula, std::move(f), v, fmt});
  };
  int row = 1;
  for (const auto& b : blocks) {
    // The buffer is emptied per block, so each sort and write covers only that block's cells.
    cells.clear();
    // R is the block's first row and H its heading row; the first block has R = 1 and H = 6.
    const int R = row, H = R + 5;
    text(R, 1, "Complejo: Planta", bold);
    text(R + 1, 1, "Empresa: Empresa", bold);
    text(R + 2, 1, "Formula " + b.nombre, bold);
    text(R + 2, 5, "Batch: 1,000 Kgs.", bold);
    for (int c = 1; c <= 11; ++c) text(H, c, "HEAD", head);
    text(R + 4, 14, "Ingredientes Rechazados");
    text(R + 4, 19, "Especificaciones Nutricionales");
    // All three lists are pre-incremented from the heading row, so each one's first entry lands on
    // row H + 1.
    int used = H, rejected = H, nutrients = H;
    double sumC = 0, sumD = 0, sumF = 0;
    for (const auto& l : b.lines) {
      // Used lines fill the left table; the rest go to the rejected list beside it.
      if (l.used()) {
        const int r = ++used;
        const std::string rs = std::to_string(r);
        number(r, 1, l.code, code);
        text(r, 2, l.name);
        number(r, 3, l.solucion, pct);
        number(r, 4, l.kilos, pct);
        number(r, 5, l.precio, money);
        // On row 7 this gives "=10*C7*E7", with costoTn stored as its result.
        formula(r, 6, "=10*C" + rs + "*E" + rs, l.costoTn, money);
        number(r, 7, l.minSens, money);
        number(r, 8, l.maxSens, money);
        number(r, 9, l.minimo, pct);
        number(r, 10, l.maximo, pct);
        number(r, 11, l.limitCost, limit);
        // The sums become the cached results of the totals formulas below.
        sumC += l.solucion, sumD += l.kilos, sumF += l.costoTn;
      } else {
        const int r = ++rejected;
        number(r, 13, l.code, plainCode);
        text(r, 14, l.name);
        number(r, 15, l.precio, plainMoney);
        number(r, 16, l.minSens, plainMoney);
      }
    }
    const std::string first = std::to_string(H + 1), last = std::to_string(used);
    // Totals go on the row after the last used line and sum from the first line under the heading;
    // with lines on rows 7 to 20 this gives "=SUM(C7:C20)".
    formula(used + 1, 3, "=SUM(C" + first + ":C" + last + ")", sumC, total);
    formula(used + 1, 4, "=SUM(D" + first + ":D" + last + ")", sumD, total);
    formula(used + 1, 6, "=SUM(F" + first + ":F" + last + ")", sumF, total);
    for (const auto& n : b.nutrients) {
      const int r = ++nutrients;
      number(r, 18, n.code, plainCode);
      text(r, 19, n.name);
      number(r, 20, n.solucion, nutValue);
      text(r, 21, n.unit);
      number(r, 22, n.minimo, nutLimit);
      number(r, 23, n.maximo, nutLimit);
      number(r, 24, n.requirementCost, plainMoney);
    }
    // Sorting by row, then column, gives libxlsxwriter the cells in row order.
    std::stable_sort(cells.begin(), cells.end(), [](const RefCell& a, const RefCell& b) {
      return std::tie(a.row, a.col) < std::tie(b.row, b.col);
    });
    for (const RefCell& c : cells) {
      const auto r = lxw_row_t(c.row - 1);
      const auto col = lxw_col_t(c.col - 1);
      switch (c.kind) {
        case RefCell::Kind::Text:
          worksheet_write_string(ws, r, col, c.text.c_str(), c.format);
          break;
        case RefCell::Kind::Number:
          worksheet_write_number(ws, r, col, c.number, c.format);
          break;
        case RefCell::Kind::Formula:
          // The formula is written with its cached result, so a reader that does not recalculate
          // still shows the value.
          worksheet_write_formula_num(ws, r, col, c.text.c_str(), c.format, c.number);
          break;
      }
    }
    // For example, used = 20, rejected = 9 and nutrients = 30 give 30 + 4 = 34 as the next block's
    // first row.
    row = std::max({used + 1, rejected, nutrients}) + 4;
  }
}

}  // namespace bench
