#pragma once
// Fetches by key as the listings make them: the record is cleared and its key set first, so a
// record that is not there leaves blank texts and zero numbers behind, with the key kept.
#include <cstdint>

#include "platform/classlib/file_manager.h"
#include "reports/data/report_tables.h"

namespace reports::data {

void fetchIngredient(const IngredientesTable& ingredientes, std::int16_t complex,
                     std::int16_t code);
void fetchNutrient(const NutrientesTable& nutrientes, std::int16_t code);

// The table is opened now when the procedure has not opened it yet, so a scan starts from its
// position instead of reading as empty.
void openForWork(classlib::FileManager& table);

}  // namespace reports::data
