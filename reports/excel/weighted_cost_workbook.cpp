// Report 12: the rations with their costs, the ingredients with their shares, both with
// totals, and the weighted cost of production, the sheet computing costs and totals.
#include <string>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/report_tables.h"
#include "reports/data/weighted_cost.h"
#include "reports/excel/context.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

constexpr const char* kTotal = "###,###,##0.00";

std::string n(std::int64_t v) {
  return text::numberText(v);
}

void headings(office::MSEXCELCLASS& x, std::int32_t row, std::initializer_list<const char*> texts) {
  std::int32_t column = 0;
  for (const char* t : texts) x.ASSIGN(row, ++column, text::ansi(t));
}

// The sums of D and F over rows first..last on row `row`. A block without rows would sum over
// its own totals cell, a circular reference: its totals are simply 0.
void totals(office::MSEXCELCLASS& x, std::int32_t row, std::int32_t first, std::int32_t last,
            bool empty) {
  for (const char* L : {"D", "F"}) {
    const std::string l = L;
    if (empty) {
      x.ASSIGN(row, l == "D" ? 4 : 6, "0");
    } else {
      x.EXECFUNCTION(l + n(row), "@SUM(" + l + n(first) + ":" + l + n(last) + ")");
    }
  }
  x.SETNUMBERFORMAT(row, 4, kTotal);
  x.SETNUMBERFORMAT(row, 6, kTotal);
  x.ASSIGN(row, 1, "Totales");
}

}  // namespace

void EXCEL12(Context& c) {
  office::MSEXCELCLASS& x = c.excel;
  const auto number = [&](std::int32_t row, std::int32_t column, double value, const char* format) {
    x.ASSIGNWITHFORMAT(row, column, cellNumber(value), format);
  };

  x.CREATEFILE();
  const data::WeightedCost d = data::loadWeightedCost(c.tables());
  x.ASSIGN(3, 1, cellText("Complejo: " + c.globals.auxComplejo));
  x.ASSIGN(4, 1, cellText("Empresa: " + c.globals.auxEmpresa));
  x.ASSIGN(5, 1, "Reporte de Costos Ponderados");

  headings(x, 7, {"Cod.", "Ración", "Kg./Batch", "Tn.Prod.", "Costo/Tn.", "Costo Total"});
  std::int32_t last = 7;  // the last row written, the headings first
  for (const data::WeightedRation& r : d.rations) {
    const std::int32_t row = ++last;
    const std::string s = n(row);
    number(row, 1, r.code, "###0");
    x.ASSIGN(row, 2, cellText(r.name));
    number(row, 3, r.kgBatch, "###,###,##0");
    number(row, 4, r.tonnes, kTotal);
    number(row, 5, r.costTn, kTotal);
    x.EXECFUNCTION("F" + s, "=(D" + s + "*E" + s + ")");
    x.SETNUMBERFORMAT(row, 6, kTotal);
  }
  const std::int32_t R = last;
  totals(x, R + 1, 8, R, d.rations.empty());
  x.AUTOFORMAT("A7:F" + n(R + 1), 10);

  const std::int32_t h = R + 4;
  std::int32_t lastIngredient = h;
  headings(x, h, {"Cod.", "Ingrediente", "Precio/Kg.", "Toneladas", "%", "Costo Total", "% Costo"});
  for (const data::WeightedIngredient& i : d.ingredients) {
    const std::int32_t row = ++lastIngredient;
    number(row, 1, i.code, "###0");
    x.ASSIGN(row, 2, cellText(i.name));
    number(row, 3, i.priceKg, "###,###,##0.0000");
    number(row, 4, i.tonnes, "###,###,##0.0000");
    number(row, 5, i.mixPercent, kTotal);
    number(row, 6, i.totalCost, kTotal);
    number(row, 7, i.costPercent, kTotal);
  }
  const std::int32_t u = lastIngredient + 1;
  totals(x, u, h + 1, u - 1, d.ingredients.empty());
  x.AUTOFORMAT("A" + n(h) + ":G" + n(u), 10);

  // With no ingredient tonnes the quotient shows the sheet's division error, as documented.
  x.ASSIGN(u + 2, 1, text::ansi("Costo Ponderado de Producción"));
  x.EXECFUNCTION("F" + n(u + 2), "=(F" + n(u) + "/D" + n(u) + ")");
  x.SETNUMBERFORMAT(u + 2, 6, kTotal);

  setColumnWidths(x, {{"A", 6}, {"B", 20}, {"C", 14}, {"D", 14}, {"E", 14}, {"F", 14}, {"G", 14}});
  x.SELECT(1, 1);
  if (c.display) c.display();
}

}  // namespace reports::excel
