#pragma once
// The demo data folder whole: what a user needs to run any report number on the demo complex.
#include <string>
#include <vector>

#include "tools/data_set.h"

namespace demo {

// What the formulation program leaves in OUTPUT before it calls report `reporte` (usage change
// for 9/29, ration costing for 10/30, grouped solutions for 11/31, weighted cost for 12/32;
// the usage change for any other number).
std::vector<OutputRecord> demoOutput(const DataSet& data, int reporte);

// In the current folder: the tables of demoDataSet(), OUTPUT for `reporte`, velm.ini asking
// for `reporte` with every key set, and the two workbooks the matrix imports read
// (kDemoMatrixWorkbook for 92, kDemoMatrizcl for 93). False with a message on a failure.
bool writeDemoFolder(int reporte, std::string& error);

}  // namespace demo
