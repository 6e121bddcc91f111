#include "reports/data/report_tables.h"

#include <stdexcept>
#include <string>

#include "tables/objects.h"

namespace reports::data {

namespace {

classlib::FileManager& present(tables::TableId id) {
  classlib::FileManager* m = tables::accessOf(id);
  if (m == nullptr) {
    throw std::runtime_error("The table objects of " + std::string(tables::labelOf(id)) +
                             " are not built on this thread");
  }
  return *m;
}

}  // namespace

ReportTables reportTables() {
  using tables::TableId;
  return {present(TableId::FORMULAS), present(TableId::FOR_ING),    present(TableId::INGREDIENTES),
          present(TableId::FOR_NUT),  present(TableId::NUTRIENTES), present(TableId::ING_NUT),
          present(TableId::TAGING),   present(TableId::OUTPUT),     present(TableId::COMPLEJOS)};
}

}  // namespace reports::data
