/*
 * Builds the report table bundle from the calling thread's access objects. It checks each table in
 * the order listed and throws at the first one missing.
 */
#include "reports/data/report_tables.h"

#include <stdexcept>
#include <string>

#include "tables/objects.h"

namespace reports::data {

namespace {

template <tables::TableId Id>
tables::AccessTo<Id> present() {
  classlib::FileManager* m = tables::accessOf(Id);
  // A null manager means the thread has no object for this table, and the message names the table
  // by its label.
  if (m == nullptr) {
    throw std::runtime_error("The table objects of " + std::string(tables::labelOf(Id)) +
                             " are not built on this thread");
  }
  return tables::AccessTo<Id>(*m);
}

}  // namespace

ReportTables reportTables() {
  using tables::TableId;
  // The elements of a braced list are evaluated left to right, so the first missing table in this
  // order is the one reported. The empty braces value-initialize the read run.
  return {present<TableId::FORMULAS>(),     present<TableId::FOR_ING>(),
          present<TableId::INGREDIENTES>(), present<TableId::FOR_NUT>(),
          present<TableId::NUTRIENTES>(),   present<TableId::ING_NUT>(),
          present<TableId::TAGING>(),       present<TableId::OUTPUT>(),
          present<TableId::COMPLEJOS>(),    {}};
}

}  // namespace reports::data
