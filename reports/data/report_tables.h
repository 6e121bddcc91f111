#pragma once
// The access objects the report loaders read and write through, checked once.
// Each is tagged with its table's layout: its buffer takes that table's fields only.
#include "platform/files/read_run.h"
#include "tables/objects.h"

namespace reports::data {

using FormulasTable = tables::AccessTo<tables::TableId::FORMULAS>;
using ForIngTable = tables::AccessTo<tables::TableId::FOR_ING>;
using IngredientesTable = tables::AccessTo<tables::TableId::INGREDIENTES>;
using ForNutTable = tables::AccessTo<tables::TableId::FOR_NUT>;
using NutrientesTable = tables::AccessTo<tables::TableId::NUTRIENTES>;
using IngNutTable = tables::AccessTo<tables::TableId::ING_NUT>;
using TagIngTable = tables::AccessTo<tables::TableId::TAGING>;
using OutputTable = tables::AccessTo<tables::TableId::OUTPUT>;
using ComplejosTable = tables::AccessTo<tables::TableId::COMPLEJOS>;

struct ReportTables {
  FormulasTable formulas;
  ForIngTable forIng;
  IngredientesTable ingredientes;
  ForNutTable forNut;
  NutrientesTable nutrientes;
  IngNutTable ingNut;
  TagIngTable tagIng;
  OutputTable output;
  ComplejosTable complejos;
  // A loader's scans read many records in a row: each open file keeps one read transaction
  // across them while the bundle lives, not one per fetch.
  files::ReadRun readRun;
};

// The calling thread's access objects, with a run of reads open for as long as they live. Throws
// std::runtime_error naming the first table whose object is missing (the thread's dictionary has
// not been built).
ReportTables reportTables();

}  // namespace reports::data
