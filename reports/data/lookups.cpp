/*
 * Keyed fetches into INGREDIENTES and NUTRIENTES that clear the buffer and set the key before
 * fetching, leaving the result in the buffer and discarding the fetch level, plus a helper that
 * opens a table for work.
 */
#include "reports/data/lookups.h"

#include "tables/table_fields.h"

namespace reports::data {

void fetchIngredient(const IngredientesTable& ingredientes, std::int16_t complex,
                     std::int16_t code) {
  ingredientes->file()->clear();
  tables::ING::COMPLEJO.set(ingredientes.buffer(), complex);
  tables::ING::CODIGO.set(ingredientes.buffer(), code);
  ingredientes->fetch(tables::ING::KCODIGO);
}

void fetchNutrient(const NutrientesTable& nutrientes, std::int16_t code) {
  nutrientes->file()->clear();
  tables::NUT::CODIGO.set(nutrientes.buffer(), code);
  nutrientes->fetch(tables::NUT::KCODIGO);
}

void openForWork(classlib::FileManager& table) {
  table.useFile(classlib::kUseForWork);
}

}  // namespace reports::data
