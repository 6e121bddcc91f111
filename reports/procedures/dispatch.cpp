/*
 * Gives MAIN the Excel and Word procedures and a catalogue lookup naming which of the two serves a
 * report number.
 */
#include "reports/procedures/dispatch.h"

#include "reports/catalogue.h"
#include "reports/procedures/excel_procedure.h"
#include "reports/procedures/word_procedure.h"

namespace reports {

app::ReportProcedures procedures() {
  return {excel::EXCEL, word::WORD, catalogueSide};
}

std::optional<app::ReportSide> catalogueSide(std::uint8_t informe) {
  for (const CatalogueEntry& e : catalogue()) {
    if (e.number == informe) {
      // The first entry listing the number decides, and any side other than excel counts as Word.
      return e.side == Side::excel ? app::ReportSide::Excel : app::ReportSide::Word;
    }
  }
  return std::nullopt;
}

}  // namespace reports
