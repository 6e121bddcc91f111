#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/excel_server.h"
#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "reports/catalogue.h"
#include "tables/objects.h"
#include "tests/platform/classlib/temp_folder.h"
#include "tools/data_set.h"

namespace reports::excel {
namespace {

// Two formulas over three ingredients and two nutrients, with a matrix and tags, so that
// every routine writes rows of each kind.
demo::DataSet twoFormulas() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  d.ingredients = {{1, 1, text::ansi("Maíz"), 88, 1, true, 0.2},
                   {1, 2, "Trigo", 88, 1, true, 0.15},
                   {1, 3, "Soya", 90, 1, true, 0.4}};
  d.nutrients = {{1, "Proteina", "%"}, {2, "Energia", "Mcal"}};
  for (std::int16_t i = 1; i <= 3; ++i)
    for (std::int16_t n = 1; n <= 2; ++n) d.matrix.push_back({1, i, n, 1.5 * i + n});
  for (std::int16_t code : {7, 8}) {
    demo::Formula f;
    f.complex = 1;
    f.code = code;
    f.name = code == 7 ? "Inicio" : "Final";
    f.costo = 210.5 + code;
    d.formulas.push_back(f);
    for (std::int16_t i = 1; i <= 3; ++i) {
      demo::FormulaIngredient fi;
      fi.complex = 1;
      fi.formula = code;
      fi.ingredient = i;
      fi.solucion = i == 2 ? 0 : 40.0 + i + code;
      fi.precio = 0.1 * i;
      fi.minSens = -0.01 * i;
      fi.maxSens = 0.02 * i;
      fi.maximo = 70;
      fi.ahorroMax = 0.5;
      d.formulaIngredients.push_back(fi);
    }
    for (std::int16_t n = 1; n <= 2; ++n)
      d.formulaNutrients.push_back({1, code, n, 20.25 + n, 20, 22, 0.75});
  }
  return d;
}

struct ReportRun {
  std::vector<std::string> calls;  // every call with its answer
  std::vector<std::string> book;   // the active workbook's cells, widths and merges as written
};

// Runs the report with the two-step shortcuts on or off, from fresh tables and server.
ReportRun runReport(std::uint8_t number, bool through) {
  ReportRun out;
  classlib_test::TempFolder folder;
  std::string error;
  EXPECT_TRUE(demo::writeTables(twoFormulas(), error)) << error;
  ole::setThroughCalls(through);
  tables::dctInit();
  sheet::ExcelServer* server = nullptr;
  ole::registerServer("Excel.Application", [&server] {
    auto s = std::make_unique<sheet::ExcelServer>();
    server = s.get();
    return s;
  });
  int window = 0;
  office::MSEXCELCLASS excel;
  excel.INIT(&window, 2, 1, 1, 1);
  data::ReportGlobals globals;
  globals.selectComplejo = 1;
  globals.auxComplejo = text::fixed("Norte", 25);
  globals.auxEmpresa = text::fixed("Agro", 25);
  globals.parSol.fill(1);
  ole::OleControl& control = ole::oleControl(&window, 2);
  control.clearTranscript();
  Context context{excel, globals, nullptr, number, data::reportTables, "velm.ini"};
  excelRoutine(number)(context);
  out.calls = ole::describe(control.transcript());
  // The file's own date differs from run to run; what the report put in it may not.
  if (server && server->state()->active &&
      sheet::writeXlsx(*server->state()->active, "book.xlsx", &error)) {
    const auto book = sheetread::readWorkbook("book.xlsx", &error);
    EXPECT_TRUE(book) << error;
    for (const auto& sheet : book ? book->sheets : std::vector<sheetread::SheetData>{}) {
      out.book.push_back("sheet " + sheet.name);
      for (const auto& c : sheet.cells) {
        std::ostringstream line;
        line << c.row << "," << c.col << " " << int(c.kind) << " " << c.number << " " << c.text
             << " =" << c.formula << " [" << c.numberFormat << "]";
        out.book.push_back(line.str());
      }
      for (const auto& [column, width] : sheet.columnWidths)
        out.book.push_back("width " + std::to_string(column) + " " + std::to_string(width));
      out.book.push_back("merges " + std::to_string(sheet.merges.size()));
    }
  }
  ole::releaseControls(&window);
  ole::shutdownServers();
  tables::dctKill();
  ole::setThroughCalls(true);
  return out;
}

// The shortcuts that answer "Cells(r,c).Select" and the writes through ActiveCell and Selection
// at once must be indistinguishable from the objects the steps make: every report gets the
// same answers and leaves the same workbook either way.
TEST(ThroughCallsTest, EveryReportIsTheSameWithoutTheShortcuts) {
  for (const CatalogueEntry& entry : catalogue()) {
    if (!entry.excelRoutine) continue;
    SCOPED_TRACE(int(entry.number));
    const ReportRun through = runReport(entry.number, true);
    const ReportRun stepByStep = runReport(entry.number, false);
    EXPECT_EQ(through.calls, stepByStep.calls);
    EXPECT_EQ(through.book, stepByStep.book);
  }
}

}  // namespace
}  // namespace reports::excel
