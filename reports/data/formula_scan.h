#pragma once
// The scans the per-formula reports share: the selected formulas of a complex, and the
// ingredient and nutrient lines of one formula with their ingredient or nutrient fetched.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/fields.h"
#include "reports/data/report_tables.h"

namespace reports::data {

// What a formula's heading prints.
struct FormulaHead {
  std::int16_t complejo = 0;  // FOR:COMPLEJO
  std::int16_t codigo = 0;    // FOR:CODIGO
  std::string nombre;         // FOR:NOMBRE, all 35 characters
  std::int16_t batch = 0;     // FOR:BATCH
  double produccion = 0;      // FOR:PRODUCCION, tonnes
  double base = 0;            // FOR:BASE, dry-matter percentage (0: none)
};

// The formulas of `complex` that are selected, feasible and active, in code order.
void forEachSelectedFormula(const ReportTables& t, std::int16_t complex,
                            const std::function<void(const FormulaHead&)>& each);

// The FOR_ING lines of the formula in ingredient-code order, each with its ingredient fetched
// (a missing one leaves the cleared record: not available, blank name).
void forEachFormulaIngredient(
    const ReportTables& t, std::int16_t complex, const FormulaHead& formula,
    const std::function<void(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing)>& each);

// The FOR_NUT lines of formula `codigo` of complex `complejo` in nutrient-code order, read
// through `forNut` (which the caller has opened).
void forEachNutrientLine(const ForNutTable& forNut, std::int16_t complejo, std::int16_t codigo,
                         const std::function<void(tables::F_N::ConstRecord fn)>& each);

// The FOR_NUT lines of the formula in nutrient-code order. `fetch` is called first; `each`
// then sees the nutrient fetched (a missing one keeps its code, with blank name and unit).
// A line that `wanted` refuses is passed over before the fetch.
void forEachFormulaNutrient(
    const ReportTables& t, const FormulaHead& formula,
    const std::function<bool(tables::F_N::ConstRecord fn)>& wanted,
    const std::function<void(tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut)>& each);

}  // namespace reports::data
