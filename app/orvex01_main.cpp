// orvex01: produces the report that velm.ini names, from the tables of the current folder.
#include <iostream>

#include "app/program.h"
#include "app/report_procedures.h"

namespace {

// Stand-ins until the report procedures are linked in.
void excelStandIn() {}
void wordStandIn() {}

}  // namespace

int main() {
  app::reportProcedures() = {excelStandIn, wordStandIn};
  return app::runProgram(std::cerr);
}
