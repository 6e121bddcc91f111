// orvex01: produces the report that velm.ini names, from the tables of the current folder.
#include <iostream>

#include "app/program.h"
#include "app/report_procedures.h"
#include "platform/sheet/excel_server.h"
#include "reports/excel/excel_procedure.h"

namespace {

// Stand-in until the Word report procedure is linked in.
void wordStandIn() {}

}  // namespace

int main() {
  sheet::registerExcelServer();
  app::reportProcedures() = {reports::excel::EXCEL, wordStandIn};
  return app::runProgram(std::cerr);
}
