// Report 10: the ration versions by date with production, historical and replacement cost.
#include <string>

#include "platform/runtime/picture.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/ration_costing.h"
#include "reports/data/report_tables.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

// Writes a single table with one row per ration version that loadRationCosting returns, under the
// complex, company and date-range lines.
void EXCEL10(Context& c) {
  office::MSEXCELCLASS& x = c.excel;

  x.CREATEFILE();
  x.ASSIGN(1, 1, "COSTEO DE RACIONES");
  x.MERGECELLS("A1:G1");
  x.ASSIGN("A3", cellText("Complejo " + c.globals.auxComplejo));
  x.ASSIGN("A4", cellText("Empresa " + c.globals.auxEmpresa));
  // The date range uses picture D6, while the dates in the rows below use D5.
  x.ASSIGN("A6", cellText("Rango de Fechas: " + runtime::format(c.globals.df, "D6") + "  " +
                          runtime::format(c.globals.hf, "D6")));
  x.ASSIGN("A7", "Fecha");
  x.ASSIGN("B7", "V.");
  x.ASSIGN("C7", text::ansi("Ración"));
  x.ASSIGN("E7", text::ansi("Producción"));
  x.ASSIGN("F7", text::ansi("Costo Histórico"));
  x.ASSIGN("G7", text::ansi("Costo Reposición"));

  std::int32_t last = 7;  // the last row written, the headings first
  for (const data::RationVersion& v : data::loadRationCosting(c.tables())) {
    const std::int32_t row = ++last;
    // The cells go to columns in this order: A date, B version, C ration code, D name, E
    // production, F historical cost, G replacement cost.
    x.ASSIGNWITHFORMAT(row, 3, cellNumber(v.ration), "###0");
    x.ASSIGN(row, 1, cellText(runtime::format(v.date, "D5")));
    x.ASSIGN(row, 4, cellText(v.name));
    x.ASSIGN(row, 2, cellText(v.version));
    x.ASSIGNWITHFORMAT(row, 5, cellNumber(v.production), "###,###,##0");
    x.ASSIGNWITHFORMAT(row, 6, cellNumber(v.historicCost), "$##,###,##0.00");
    x.ASSIGNWITHFORMAT(row, 7, cellNumber(v.replacementCost), "$##,###,##0.00");
  }
  // The range starts at the headings. With no versions, last stays 7 and only the headings row is
  // formatted.
  x.AUTOFORMAT("A7:G" + text::numberText(std::int64_t{last}), 11);

  // B holds only the short version text, so it is the narrowest column.
  setColumnWidths(x, {{"B", 3}, {"A", 9}, {"C", 6}, {"D", 25}, {"E", 12}, {"F", 18}, {"G", 18}});
  x.SELECT(1, 1);
  if (c.display) c.display();
}

}  // namespace reports::excel
