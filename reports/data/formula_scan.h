#pragma once
// The scans the per-formula reports share: the selected formulas of a complex, and the
// ingredient and nutrient lines of one formula with their ingredient or nutrient looked up.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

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

// The ingredients and nutrients the formulas of one complex name, and the complex's contents,
// each read once per report: every formula names mostly the same ones. A record that is not
// there is kept as the lookup leaves it, cleared with its key set: a missing ingredient reads
// as not available with a blank name, a missing nutrient keeps its code with a blank name and
// unit, and a pair without contents reads 0.
class FormulaLookups {
 public:
  FormulaLookups(const ReportTables& t, std::int16_t complex) : t_(t), complex_(complex) {}

  const ReportTables& tables() const { return t_; }
  std::int16_t complex() const { return complex_; }

  tables::ING::ConstRecord ingredient(std::int16_t code);
  tables::NUT::ConstRecord nutrient(std::int16_t code);
  // I_N:VALOR of the pair. The complex's part of ING_NUT is read in one pass on the first call:
  // a report asks for each pair of every formula, and one pass costs less than those lookups.
  double valor(std::int16_t ingredient, std::int16_t nutrient);

 private:
  const ReportTables& t_;
  std::int16_t complex_;
  std::unordered_map<std::int16_t, files::RecordBytes> ingredients_, nutrients_;
  std::optional<std::map<std::pair<std::int16_t, std::int16_t>, double>> contents_;
};

// The formulas of `complex` that are selected, feasible and active, in code order. Each head
// is handed over to be kept.
void forEachSelectedFormula(const ReportTables& t, std::int16_t complex,
                            const std::function<void(FormulaHead)>& each);

// The orders a formula's FOR_ING lines are read in.
enum class LineOrder {
  ingredient,  // ingredient code
  // The sort key from the sort text "99999" on: sort text descending, SOLUCION descending,
  // ingredient code. Lines whose sort text sorts above "99999" are not read.
  sortKey,
};

// The FOR_ING lines of the formula, each with its ingredient.
void forEachFormulaIngredient(
    FormulaLookups& lookups, const FormulaHead& formula, LineOrder order,
    const std::function<void(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing)>& each);

// The FOR_NUT lines of the formula in nutrient-code order, each with its nutrient. A line that
// `wanted` refuses is passed over before its nutrient is looked up.
void forEachFormulaNutrient(
    FormulaLookups& lookups, const FormulaHead& formula,
    const std::function<bool(tables::F_N::ConstRecord fn)>& wanted,
    const std::function<void(tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut)>& each);

}  // namespace reports::data
