#pragma once
// The two report procedures MAIN chooses between. orvex01 sets the real ones before it starts;
// tests put their own in their place.
namespace app {

using ReportProcedure = void (*)();

struct ReportProcedures {
  ReportProcedure excel = nullptr;  // EXCEL: report numbers below 20 and above 90
  ReportProcedure word = nullptr;   // WORD: 20 to 90
};

ReportProcedures& reportProcedures();

}  // namespace app
