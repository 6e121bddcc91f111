/*
 * For each chosen nutrient, lists the value that every ingredient of the complex holds for it.
 * NUTRIENTES is scanned in code order, and for each chosen nutrient ING_NUT is scanned by nutrient
 * and complex, with each ingredient's name fetched from INGREDIENTES. walkNutrientSources hands
 * each nutrient over as soon as it is read; loadNutrientSources collects them all.
 */
#include "reports/data/nutrient_sources.h"

#include "platform/classlib/key_range_scan.h"
#include "reports/data/lookups.h"
#include "reports/data/velm_keys.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

using classlib::FileManager;
using classlib::ScanStep;
namespace ING = tables::ING;
namespace I_N = tables::I_N;
namespace NUT = tables::NUT;

void readIngredients(const ReportTables& t, std::int16_t complex, NutrientSources& row) {
  const auto& ingNut = t.ingNut;
  ingNut->file()->clear();
  // Nutrient and complex are the two key fields that the scan holds fixed, so only this complex's
  // contents of this nutrient are read.
  I_N::NUTRIENTE.set(ingNut.buffer(), row.code);
  I_N::COMPLEJO.set(ingNut.buffer(), complex);
  classlib::scanKeyRange(ingNut, I_N::KNUTRIENTE, 2, [&] {
    const auto in = ingNut.buffer();
    IngredientValue value;
    value.code = I_N::INGREDIENTE.get(in);
    value.valor = I_N::VALOR.get(in);
    // The name is taken from the INGREDIENTES buffer after the fetch.
    fetchIngredient(t.ingredientes, complex, value.code);
    value.name = ING::NOMBRE.get(t.ingredientes.buffer());
    row.ingredients.push_back(std::move(value));
    return ScanStep::Continue;
  });
}

}  // namespace

void walkNutrientSources(const ReportTables& t, std::int16_t complex, std::int16_t selectNutriente,
                         const std::function<void(const NutrientSources&)>& each) {
  // All three tables are opened for work before the scan starts.
  for (FileManager* m : {&t.nutrientes.manager(), &t.ingNut.manager(), &t.ingredientes.manager()})
    openForWork(*m);
  const auto& nutrientes = t.nutrientes;
  nutrientes->file()->clear();
  // With one nutrient chosen the scan still reads the whole table.
  classlib::scanKeyRange(nutrientes, NUT::KCODIGO, 0, [&] {
    const auto nut = nutrientes.buffer();
    const std::int16_t code = NUT::CODIGO.get(nut);
    // nutrientChosen decides; a nutrient it does not choose is skipped and the scan goes on.
    if (!nutrientChosen(selectNutriente, code)) return ScanStep::Continue;
    // Each nutrient gets a fresh row object, unlike the reused row of the matrix view.
    NutrientSources row;
    row.code = code;
    row.name = NUT::NOMBRE.get(nut);
    row.unit = NUT::EXPRESADO.get(nut);
    readIngredients(t, complex, row);
    each(row);
    return ScanStep::Continue;
  });
}

std::vector<NutrientSources> loadNutrientSources(const ReportTables& t, std::int16_t complex,
                                                 std::int16_t selectNutriente) {
  std::vector<NutrientSources> rows;
  walkNutrientSources(t, complex, selectNutriente,
                      [&](const NutrientSources& r) { rows.push_back(r); });
  return rows;
}

}  // namespace reports::data
