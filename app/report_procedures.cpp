#include "app/report_procedures.h"

namespace app {

ReportProcedures& reportProcedures() {
  static ReportProcedures procedures;
  return procedures;
}

}  // namespace app
