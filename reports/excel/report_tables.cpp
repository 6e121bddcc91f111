/*
 * Bundles the five table objects returned by the tables::access accessors into the
 * data::SolutionTables that the loaders take.
 */
#include "reports/excel/report_tables.h"

#include "tables/objects.h"

namespace reports::excel {

data::SolutionTables solutionTables() {
  return {*tables::access::FORMULAS(), *tables::access::FOR_ING(), *tables::access::INGREDIENTES(),
          *tables::access::FOR_NUT(), *tables::access::NUTRIENTES()};
}

}  // namespace reports::excel
