// orvex01: produces the report that velm.ini names, from the tables of the current folder.
#include <iostream>

#include "app/program.h"
#include "app/report_procedures.h"
#include "platform/doc/word_server.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "reports/procedures/dispatch.h"

int main() {
  ole::setRecordTranscripts(false);
  sheet::registerExcelServer();
  doc::registerWordServer();
  app::reportProcedures() = reports::procedures();
  return app::runProgram(std::cerr);
}
