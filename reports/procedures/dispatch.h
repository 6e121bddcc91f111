#pragma once
// What orvex01 hands to MAIN: the EXCEL and WORD procedures and the catalogue's word on which
// of them serves a report number.
#include <cstdint>
#include <optional>

#include "app/report_procedures.h"

namespace reports {

app::ReportProcedures procedures();

// The side of the catalogue entry listing `informe`; none for a number in no entry, which
// MAIN then sends by its range.
std::optional<app::ReportSide> catalogueSide(std::uint8_t informe);

}  // namespace reports
