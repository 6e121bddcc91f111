// Report 11: the ingredients and nutrients of up to five rations side by side with their
// averages, the ingredient column totals and the rations' costs.
#include <string>

#include "platform/text/number.h"
#include "reports/data/grouped_solutions.h"
#include "reports/data/report_tables.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

constexpr const char* kFigureColumns[] = {"C", "D", "E", "F", "G", "H"};

std::string n(std::int64_t v) {
  return text::numberText(v);
}

// Title row of a block: its name over A:B, "Raciones" over C:G.
void blockTitle(office::MSEXCELCLASS& x, std::int32_t row, const char* title) {
  const std::string r = n(row);
  x.ASSIGN(row, 1, title);
  x.MERGECELLS("A" + r + ":B" + r);
  x.ASSIGN(row, 3, "Raciones");
  x.MERGECELLS("C" + r + ":G" + r);
}

void columnHeadings(office::MSEXCELCLASS& x, std::int32_t row, const data::RationNames& names) {
  x.ASSIGN(row, 1, "Cod.");
  x.ASSIGN(row, 2, "Nombre");
  for (std::size_t i = 0; i < names.size(); ++i) {
    x.ASSIGN(row, static_cast<std::int32_t>(3 + i), cellText(names[i]));
  }
  x.ASSIGN(row, 8, "Promedios");
}

void figureRow(office::MSEXCELCLASS& x, std::int32_t row, const data::GroupedRow& g,
               const char* format) {
  x.ASSIGNWITHFORMAT(row, 1, cellNumber(g.code), "###0");
  x.ASSIGN(row, 2, cellText(g.name));
  for (std::size_t i = 0; i < g.values.size(); ++i) {
    x.ASSIGNWITHFORMAT(row, static_cast<std::int32_t>(3 + i), cellNumber(g.values[i]), format);
  }
  x.ASSIGNWITHFORMAT(row, 8, cellNumber(g.average), format);
}

}  // namespace

void EXCEL11(Context& c) {
  office::MSEXCELCLASS& x = c.excel;

  x.CREATEFILE();
  const data::GroupedSolutions g = data::loadGroupedSolutions(c.tables(), c.globals.selectComplejo);
  x.ASSIGN(3, 1, cellText("Complejo: " + c.globals.auxComplejo));
  x.ASSIGN(4, 1, cellText("Empresa: " + c.globals.auxEmpresa));
  x.ASSIGN(5, 1, "Lista de Soluciones Agrupadas");

  blockTitle(x, 7, "Ingredientes");
  columnHeadings(x, 8, g.firstNames);
  std::int32_t last = 8;  // the last row written, the headings first
  for (const data::GroupedRow& row : g.ingredients) figureRow(x, ++last, row, "###,##0.000");

  const std::int32_t R = last;
  const std::int32_t T = R + 1;
  for (std::size_t i = 0; i < std::size(kFigureColumns); ++i) {
    const std::string L = kFigureColumns[i];
    // A sum over no rows would take in its own cell, a circular reference: the total of an
    // empty block is simply 0.
    if (g.ingredients.empty()) {
      x.ASSIGN(T, static_cast<std::int32_t>(3 + i), "0");
    } else {
      x.EXECFUNCTION(L + n(T), "@SUM(" + L + "9:" + L + n(R) + ")");
    }
  }
  for (std::int32_t column = 3; column <= 8; ++column) {
    x.SETNUMBERFORMAT(T, column, "###,##0.000");
  }
  x.ASSIGN(T, 1, "Totales");
  x.ASSIGN(T + 1, 1, "Costos");
  for (std::size_t i = 0; i < g.costs.size(); ++i) {
    x.ASSIGNWITHFORMAT(T + 1, static_cast<std::int32_t>(3 + i), cellNumber(g.costs[i]),
                       "$###,###,##0.00");
  }
  x.AUTOFORMAT("A7:H" + n(T), 10);

  const std::int32_t N = last + 5;
  blockTitle(x, N, "Nutrientes");
  last = N + 1;
  columnHeadings(x, last, g.lastNames);
  for (const data::GroupedRow& row : g.nutrients) {
    figureRow(x, ++last, row, "###,###,##0.0000");
  }
  x.AUTOFORMAT("A" + n(N) + ":H" + n(last), 10);

  setColumnWidths(
      x, {{"A", 6}, {"B", 20}, {"C", 20}, {"D", 20}, {"E", 20}, {"F", 20}, {"G", 20}, {"H", 12}});
  x.SELECT(1, 1);
  if (c.display) c.display();
}

}  // namespace reports::excel
