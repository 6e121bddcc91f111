// Report 1: the solution of every selected, feasible and active formula of the complex, one
// block per formula: heading, the ingredients used with totals, and beside them the rejected
// ingredients and the nutrient requirements.
#include <algorithm>
#include <string>

#include "platform/text/number.h"
#include "reports/data/report_tables.h"
#include "reports/data/solution.h"
#include "reports/excel/conventions.h"
#include "reports/excel/routines.h"

namespace reports::excel {

namespace {

using data::ReportOption;
// These are short names for the options that g.option tests to decide which headings, columns and
// tables each block gets.
constexpr ReportOption kRechazados = ReportOption::rechazados;
constexpr ReportOption kPreciosSombra = ReportOption::preciosSombra;
constexpr ReportOption kPrecios = ReportOption::precios;
constexpr ReportOption kKilos = ReportOption::kilos;
constexpr ReportOption kAnalisisLimites = ReportOption::analisisLimites;
constexpr ReportOption kNutrientes = ReportOption::nutrientes;
constexpr ReportOption kLimites = ReportOption::limites;

constexpr const char* kPercent = "##0.000";
constexpr const char* kMoney = "$###,##0.0000";
// The limit-cost and nutrient-limit cells use pictures of their own, separate from kMoney and
// kNutrientValue.
constexpr const char* kLimitCost = "$###,###0.0000";
constexpr const char* kCode = "###0";
constexpr const char* kNutrientValue = "###,##0.0000";
constexpr const char* kNutrientLimit = "###,###0.0000";

std::string n(std::int64_t v) {
  return text::numberText(v);
}

// The last row written of each of a block's three tables, side by side under one heading.
struct TableRows {
  std::int32_t used;       // the ingredients used, columns A to K
  std::int32_t rejected;   // the rejected ingredients, columns M to P
  std::int32_t nutrients;  // the nutrient requirements, columns R to X
};

}  // namespace

// Writes one block per formula from walkSolution. The used ingredients go in A to K, the rejected
// ones in M to P and the nutrients in R to X, all sharing one headings row. top then moves below
// the tallest of the three tables.
void EXCEL1(Context& context) {
  office::MSEXCELCLASS& x = context.excel;
  const data::ReportGlobals& g = context.globals;

  // centred follows the write with SETHALIGNMENT(3), and plain leaves the alignment as it is.
  const auto centred = [&](std::int32_t row, std::int32_t column, double value,
                           const char* format) {
    x.ASSIGNWITHFORMAT(row, column, cellNumber(value), format);
    x.SETHALIGNMENT(3);
  };
  const auto plain = [&](std::int32_t row, std::int32_t column, double value, const char* format) {
    x.ASSIGNWITHFORMAT(row, column, cellNumber(value), format);
  };

  x.CREATEFILE();
  std::int32_t top = 1;  // where the next block's heading starts

  data::SolutionOptions options;
  // The walk is told whether the nutrient option is on.
  options.nutrients = g.option(kNutrientes);
  data::walkSolution(
      context.tables(), g.selectComplejo, options, [&](const data::SolutionBlock& f) {
        const std::int32_t R = top;
        writeFormulaHeading(x, R, {g.auxComplejo, g.auxEmpresa, f.codigo, f.nombre, f.batch}, 5,
                            true);

        // The rejected and nutrient titles share row R + 4, and their headings share row R + 5,
        // with the used-ingredient headings.
        if (g.option(kRechazados)) {
          x.ASSIGN(R + 4, 14, "Ingredientes Rechazados");
          x.ASSIGN(R + 5, 13, "Cod.");
          x.ASSIGN(R + 5, 14, "Nombre");
          x.ASSIGN(R + 5, 15, "Costo/Kg.");
          x.ASSIGN(R + 5, 16, "$ Oport.");
        }
        if (g.option(kNutrientes)) {
          x.ASSIGN(R + 4, 19, "Especificaciones Nutricionales");
          x.ASSIGN(R + 5, 18, "Cod.");
          x.ASSIGN(R + 5, 19, "Nombre");
          x.ASSIGN(R + 5, 20, "Valor Actual");
          x.ASSIGN(R + 5, 22, "Minimo");
          x.ASSIGN(R + 5, 23, "Maximo");
          x.ASSIGN(R + 5, 24, "Costo Req.");
        }

        // Columns A to D always get headings. E to K get them only under their options, so cells
        // left without a heading stay empty in every row.
        writeHeadingCell(x, R + 5, 3, "%");
        writeHeadingCell(x, R + 5, 4, "KGS");
        writeHeadingCell(x, R + 5, 1, "COD");
        writeHeadingCell(x, R + 5, 2, "MATERIA PRIMA");
        if (g.option(kPrecios)) {
          writeHeadingCell(x, R + 5, 5, "COSTO/KG");
          writeHeadingCell(x, R + 5, 6, "COSTO/TN");
        }
        if (g.option(kPreciosSombra)) {
          writeHeadingCell(x, R + 5, 7, "$ SOMBRA -");
          writeHeadingCell(x, R + 5, 8, "$ SOMBRA +");
        }
        if (g.option(kLimites)) {
          writeHeadingCell(x, R + 5, 9, "MINIMO");
          writeHeadingCell(x, R + 5, 10, "MAXIMO");
        }
        if (g.option(kAnalisisLimites)) writeHeadingCell(x, R + 5, 11, "COSTO LIM.");

        const std::int32_t H = R + 5;
        const std::int32_t firstUsed = H + 1;
        // All three counters start on the headings row, so each table's first row is H + 1, and a
        // counter left at H means that table got no rows.
        TableRows rows{H, H, H};

        for (const data::IngredientRow& line : f.lines) {
          // Lines that are not used go to the rejected table only when that option is on.
          // Otherwise they are written nowhere.
          if (line.used()) {
            const std::int32_t r = ++rows.used;
            centred(r, 3, line.solucion, kPercent);
            if (g.option(kPrecios)) {
              centred(r, 5, line.precio, kMoney);
              // The cost per tonne is a sheet formula, 10 × percent × cost/kg. For example, 25 %
              // at 0.2 gives 10 × 25 × 0.2 = 50, the cost of 250 kg in 1000 kg.
              x.EXECFUNCTION(r, 6, "=10*C" + n(r) + "*E" + n(r));
              x.SETNUMBERFORMAT(r, 6, kMoney);
              x.SETHALIGNMENT(3);
            }
            if (g.option(kPreciosSombra)) {
              centred(r, 7, line.minSens, kMoney);
              centred(r, 8, line.maxSens, kMoney);
            }
            if (g.option(kLimites)) {
              centred(r, 9, line.minimo, kPercent);
              centred(r, 10, line.maximo, kPercent);
            }
            if (g.option(kAnalisisLimites)) centred(r, 11, line.limitCost, kLimitCost);
            // Kilos are written with the percent picture.
            if (g.option(kKilos)) centred(r, 4, line.kilos, kPercent);
            centred(r, 1, line.code, kCode);
            x.ASSIGN(r, 2, cellText(line.name));
          } else if (g.option(kRechazados)) {
            const std::int32_t r = ++rows.rejected;
            plain(r, 15, line.precio, kMoney);
            plain(r, 16, line.minSens, kMoney);
            plain(r, 13, line.code, kCode);
            x.ASSIGN(r, 14, cellText(line.name));
          }
        }

        // The totals are written only when at least one used line exists, on the row just after
        // the last one.
        if (rows.used >= firstUsed) {
          const std::string first = n(firstUsed);
          const std::string last = n(rows.used);
          const std::string T = n(rows.used + 1);
          // Each SUM covers only the used rows of its column, first..last.
          for (const char* column : {"F", "C", "D"}) {
            const std::string c = column;
            x.EXECFUNCTION(c + T, "@SUM(" + c + first + ":" + c + last + ")");
            x.SETHALIGNMENT(3);
            x.SETBOLD(1);
          }
        }

        // The font size applies to the selection, from the headings down through the totals row.
        x.SELECT("A" + n(H) + ":K" + n(rows.used + 1));
        x.SETFONTSIZE(12);
        // H - 1 is the title row, so the format covers the title, headings, rows and totals. With
        // no used lines it ends at H + 1.
        x.AUTOFORMAT("A" + n(H - 1) + ":K" + n(rows.used + 1), 11);
        // With no rejected lines, rows.rejected is H and the range is just the title and headings.
        if (g.option(kRechazados)) x.AUTOFORMAT("M" + n(H - 1) + ":P" + n(rows.rejected), 11);

        if (g.option(kNutrientes)) {
          for (const data::NutrientRow& nut : f.nutrients) {
            const std::int32_t r = ++rows.nutrients;
            x.ASSIGN(r, 19, cellText(nut.name));
            x.ASSIGN(r, 21, cellText(nut.unit));
            plain(r, 18, nut.code, kCode);
            plain(r, 20, nut.solucion, kNutrientValue);
            plain(r, 22, nut.minimo, kNutrientLimit);
            plain(r, 23, nut.maximo, kNutrientLimit);
            plain(r, 24, nut.requirementCost, kMoney);
          }
          // The nutrient rows were counted from H, like the other tables, so this range also
          // starts at the shared title row.
          x.AUTOFORMAT("R" + n(H - 1) + ":X" + n(rows.nutrients), 11);
        }

        // For example, with used ending at 20, rejected at 12 and nutrients at 25, the next
        // heading starts on 29.
        top = std::max({rows.used, rows.nutrients, rows.rejected}) + 4;
      });

  // L and Q are narrow gaps between the three side-by-side tables.
  setColumnWidths(
      x, {{"A", 8}, {"B", 36}, {"C", 12}, {"D", 12}, {"E", 16}, {"F", 16}, {"G", 16}, {"H", 16},
          {"I", 9}, {"J", 9},  {"K", 14}, {"L", 4},  {"M", 6},  {"N", 25}, {"O", 10}, {"P", 10},
          {"Q", 4}, {"R", 6},  {"S", 25}, {"T", 14}, {"U", 6},  {"V", 14}, {"W", 14}, {"X", 14}});
  x.SELECT(1, 1);
  if (context.display) context.display();
}

}  // namespace reports::excel
