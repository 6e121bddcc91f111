#pragma once
// The solution of the selected formulas of a complex, as plain rows: what the solution
// workbook and its text twin print. One block per formula that is selected, feasible and
// active, in formula-code order; the tables are read formula by formula, so a renderer can
// write each block as it comes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/data/formula_scan.h"

namespace reports::data {

struct SolutionOptions {
  // The nutrient pass (the workbook runs it only when its nutrient option is on).
  bool nutrients = true;
  // The totals pass over every ingredient line of the formula, for the dry-matter figures.
  bool dryMatter = false;
};

// An ingredient line of the formula that is active and whose ingredient is available.
struct IngredientRow {
  std::int16_t code = 0;  // ING:CODIGO
  std::string name;       // ING:NOMBRE, all 25 characters
  double matSeca = 0;     // ING:MATSECA
  double solucion = 0;    // F_I:SOLUCION, percentage of the formula
  double precio = 0;      // F_I:PRECIO, cost per kilogram
  double minSens = 0;     // F_I:MIN_SENS
  double maxSens = 0;     // F_I:MAX_SENS
  double minimo = 0;      // F_I:MINIMO
  double maximo = 0;      // F_I:MAXIMO
  double limitCost = 0;   // F_I:AHORROMAX with its sign turned, as printed
  double kilos = 0;       // kilograms in one batch: FOR:BATCH * SOLUCION / 100
  double costoTn = 0;     // cost per tonne: SOLUCION * 10 * PRECIO

  // Used in the formula; a line at 0 or below was rejected.
  bool used() const { return solucion > 0; }
};

// A nutrient of the formula; a nutrient missing from NUTRIENTES keeps its code and has a blank
// name and unit.
struct NutrientRow {
  std::int16_t code = 0;       // NUT:CODIGO
  std::string name;            // NUT:NOMBRE, 25 characters
  std::string unit;            // NUT:EXPRESADO, 5 characters
  double solucion = 0;         // F_N:SOLUCION
  double minimo = 0;           // F_N:MINIMO
  double maximo = 0;           // F_N:MAXIMO
  double requirementCost = 0;  // F_N:AHORROMAX with its sign turned, as printed
};

// Sums over every ingredient line of the formula, whatever its state, and the dry-matter
// figures worked out of them. A quotient with nothing to divide by is unknown (nullopt).
struct DryMatterTotals {
  double kilos = 0;                       // sum of SOLUCION
  double matSecaSum = 0;                  // sum of SOLUCION * ING:MATSECA
  double costo = 0;                       // sum of SOLUCION * PRECIO * 10
  std::optional<double> average;          // matSecaSum / kilos
  std::optional<double> kilosPerDryKilo;  // FOR:BASE / average
  std::optional<double> adjustedCost;     // costo * FOR:BASE / average
};

// Sums over the used lines (those in `lines` with SOLUCION above 0).
struct UsedTotals {
  double percent = 0;  // sum of SOLUCION
  double kilos = 0;    // FOR:BATCH per cent of `percent`
  double costoTn = 0;  // sum of SOLUCION * 10 * PRECIO
};

// The formula's heading, then what is printed under it.
struct SolutionBlock : FormulaHead {
  // The lines of the pass that starts at the sort text "99999", in the sort key's order (sort
  // text descending, SOLUCION descending, ingredient code): used and rejected ones mixed.
  std::vector<IngredientRow> lines;
  UsedTotals used;
  // Every nutrient line of the formula, only with the nutrient pass.
  std::vector<NutrientRow> nutrients;
  std::optional<DryMatterTotals> dryMatter;
};

// Runs the selected-formula scan of `complex` and hands each block to `each` as soon as it is
// read. Missing ingredients count as not available; lookups never stop the walk.
void walkSolution(const ReportTables& tables, std::int16_t complex, const SolutionOptions& options,
                  const std::function<void(const SolutionBlock&)>& each);

std::vector<SolutionBlock> loadSolution(const ReportTables& tables, std::int16_t complex,
                                        const SolutionOptions& options);

}  // namespace reports::data
