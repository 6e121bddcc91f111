/*
 * Walks INGREDIENTES in KCODIGO order from the given complex to the end of the table. It turns
 * each record of that complex into an IngredientCost and hands it to the callback at once.
 * loadIngredientCosts gathers the same rows into a vector.
 */
#include "reports/data/ingredient_cost_list.h"

#include "platform/classlib/key_range_scan.h"
#include "reports/data/lookups.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

using classlib::FileManager;
using classlib::ScanStep;
namespace ING = tables::ING;

constexpr int kFirstType = 1;
constexpr int kLastType = 6;

}  // namespace

void walkIngredientCosts(const ReportTables& t, std::int16_t complex, const TypeLabels& labels,
                         const std::function<void(const IngredientCost&)>& each) {
  openForWork(t.ingredientes);
  const auto& ingredientes = t.ingredientes;
  ingredientes->file()->clear();
  // Only COMPLEJO is keyed on the cleared buffer, so the scan starts at the complex rather than at
  // a given ingredient code.
  ING::COMPLEJO.set(ingredientes.buffer(), complex);
  // The scan reads on past the complex's last ingredient; the others are passed over.
  classlib::scanKeyRange(
      ingredientes, ING::KCODIGO, [] { return true; },
      [&] {
        const auto ing = ingredientes.buffer();
        if (ING::COMPLEJO.get(ing) != complex) return ScanStep::Continue;
        IngredientCost row;
        row.code = ING::CODIGO.get(ing);
        row.name = ING::NOMBRE.get(ing);
        row.tipo = ING::TIPO.get(ing);
        // The labels callback is only called for types 1 to 6. Any other type, for example 7,
        // leaves label unset rather than empty.
        if (row.tipo >= kFirstType && row.tipo <= kLastType) row.label = labels(row.tipo);
        // Only the capital K counts as kilos; any other unit, lower-case k included, reads false.
        row.kilos = ING::UNIDAD.get(ing) == "K";
        row.disponibilidad = ING::DISPONIBILIDAD.get(ing);
        row.precio = ING::PRECIO.get(ing);
        each(row);
        return ScanStep::Continue;
      });
}

std::vector<IngredientCost> loadIngredientCosts(const ReportTables& t, std::int16_t complex,
                                                const TypeLabels& labels) {
  std::vector<IngredientCost> rows;
  walkIngredientCosts(t, complex, labels, [&](const IngredientCost& r) { rows.push_back(r); });
  return rows;
}

}  // namespace reports::data
