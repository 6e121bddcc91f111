// Report 9: current against previous figures of every ration, and per ingredient type each
// ingredient's consumption, cost and price now and before with both differences.
#include <string>

#include "platform/runtime/picture.h"
#include "platform/text/number.h"
#include "reports/data/report_tables.h"
#include "reports/data/usage_change.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

// Turns row numbers into the text used in cell addresses and ranges.
std::string n(std::int64_t v) {
  return text::numberText(v);
}

}  // namespace

// Writes the ration table from row 7, then one table per ingredient type below it. last carries
// the running row through both parts.
void EXCEL9(Context& c) {
  office::MSEXCELCLASS& x = c.excel;
  const auto number = [&](std::int32_t row, std::int32_t column, double value, const char* format) {
    x.ASSIGNWITHFORMAT(row, column, cellNumber(value), format);
  };

  x.CREATEFILE();
  // Everything is loaded before any cell is written, and velm.ini is passed to the loader along
  // with the tables.
  const data::UsageChange u = data::loadUsageChange(c.tables(), c.velmIni);
  x.ASSIGN(3, 1, cellText("Complejo: " + c.globals.auxComplejo));
  x.ASSIGN(4, 1, cellText("Empresa: " + c.globals.auxEmpresa));

  std::int32_t column = 0;
  for (const char* heading : {"Cod.", "Ración", "Fecha-Vers.", "Costo Actual", "Costo Anterior",
                              "Prod. Actual", "Prod. Anterior"}) {
    // The headings pass through text::ansi because "Ración" holds an accented letter.
    x.ASSIGN(7, ++column, text::ansi(heading));
  }
  std::int32_t last = 7;  // the last row written, the headings first
  for (const data::UsageRation& r : u.rations) {
    const std::int32_t row = ++last;
    number(row, 1, r.code, "###0");
    x.ASSIGN(row, 2, cellText(r.name));
    x.ASSIGN(row, 3, cellText(runtime::format(r.date, "D5") + "  " + r.version));
    number(row, 4, r.costNow, "$###,##0.00");
    number(row, 5, r.costBefore, "$###,##0.00");
    number(row, 6, r.prodNow, "###,###,##0");
    number(row, 7, r.prodBefore, "###,###,##0");
  }
  // With no rations, only the headings row 7 is formatted.
  x.AUTOFORMAT("A7:G" + n(last), 11);

  for (const data::UsageTypeBlock& block : u.types) {
    // Each type block starts three rows below the previous last row, leaving two blank rows.
    last += 3;
    const std::int32_t headingRow = last;
    x.ASSIGN(headingRow, 1, "Cod.");
    // The block's label is the heading of the name column, B.
    x.ASSIGN(headingRow, 2, cellText(block.label));
    // The remaining eight headings fill columns C to J.
    column = 2;
    for (const char* heading :
         {"Consumo Actual", "Consumo Anterir", "Diferencia", "Costo Actual", "Costo Anterior",
          "Diferencia", "Precio Actual", "Precio Anterior"}) {
      x.ASSIGN(headingRow, ++column, heading);
    }
    for (const data::UsageIngredient& i : block.rows) {
      const std::int32_t row = ++last;
      const std::string r = n(row);
      number(row, 1, i.code, "###0");
      x.ASSIGN(row, 2, cellText(i.name));
      number(row, 3, i.useNow, "##,###,##0.00");
      number(row, 4, i.useBefore, "##,###,##0.00");
      // The consumption difference is a sheet formula on the same row, while the cost difference
      // in H is the loaded value.
      x.EXECFUNCTION("E" + r, "=C" + r + "-D" + r);
      number(row, 6, i.costNow, "$###,###,##0");
      number(row, 7, i.costBefore, "$###,###,##0");
      number(row, 8, i.costChange, "$###,###,##0");
      number(row, 9, i.priceNow, "$###,##0.0000");
      number(row, 10, i.priceBefore, "$###,##0.0000");
    }
    // The range starts at the block's own headings. A type without ingredients formats only that
    // row.
    x.AUTOFORMAT("A" + n(headingRow) + ":J" + n(last), 11);
  }

  // Widths are set after every table, because each one uses at most columns A to J.
  setColumnWidths(x, {{"A", 6},
                      {"B", 25},
                      {"C", 14},
                      {"D", 14},
                      {"E", 14},
                      {"F", 14},
                      {"G", 14},
                      {"H", 14},
                      {"I", 14},
                      {"J", 14}});
  x.SELECT(1, 1);
  // The workbook is shown only when the caller supplied a display callback.
  if (c.display) c.display();
}

}  // namespace reports::excel
