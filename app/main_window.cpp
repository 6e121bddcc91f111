#include "app/main_window.h"

#include <memory>

#include "app/globals.h"
#include "app/procedure_window.h"
#include "app/report_number.h"
#include "app/report_procedures.h"
#include "app/windows.h"
#include "platform/classlib/file_manager.h"
#include "tables/objects.h"
#include "tables/table_fields.h"

namespace app {

namespace {

class MainWindow : public ProcedureWindow {
 public:
  using ProcedureWindow::ProcedureWindow;
  void open() override;

 private:
  void loadParameters();
};

void MainWindow::loadParameters() {
  using namespace tables;
  files::TableFile& par = file::PARAMETROS();
  classlib::FileManager* access = access::PARAMETROS();
  const auto record = recordOf<TableId::PARAMETROS>();
  par.clear();
  PAR::CODIGO.set(record, 1);
  // A file that could not be opened was reported by the open; the fetch itself shows nothing.
  bool fetched = false;
  if (access && access->isOpen()) {
    par.get(PAR::KCODIGO);
    fetched = files::errorCode() == files::kNoError;
  }
  if (!fetched) {
    // No parameters stored yet (or unreadable): a default record, every option on.
    par.clear();
    PAR::CODIGO.set(record, 1);
    for (const auto& flag : {PAR::RECHAZADOS, PAR::PRECIOSSOMBRA, PAR::PRECIOS, PAR::KILOS,
                             PAR::PORCENTAJES, PAR::LIMITES, PAR::ANALISISLIMITES, PAR::NUTRIENTES,
                             PAR::LIMITESN, PAR::ANALISISNUTRIENTES}) {
      flag.set(record, 1);
    }
    SELECTCOMPLEJO = 1;
    // Only into a file that is open: another try at one that failed would report it again.
    if (access && access->isOpen()) access->insert();
  } else {
    SELECTCOMPLEJO = PAR::ULTCOMPLEJO.get(record);
    files::TableFile& com = file::COMPLEJOS();
    com.clear();
    const auto complex = recordOf<TableId::COMPLEJOS>();
    COM::CODIGO.set(complex, SELECTCOMPLEJO);
    classlib::FileManager* complexes = access::COMPLEJOS();
    if (complexes && complexes->fetch(COM::KCODIGO) == 0) {
      AUXCOMPLEJO = COM::NOMBRE.get(complex);
      AUXEMPRESA = COM::EMPRESA.get(complex);
    }
  }
  // Not the stored order: the reports read the options by these numbers.
  const std::remove_const_t<decltype(PAR::RECHAZADOS)> order[] = {
      PAR::RECHAZADOS,  PAR::PRECIOSSOMBRA,   PAR::PRECIOS,    PAR::KILOS,
      PAR::PORCENTAJES, PAR::ANALISISLIMITES, PAR::NUTRIENTES, PAR::ANALISISNUTRIENTES,
      PAR::LIMITES,     PAR::LIMITESN};
  for (int i = 1; i <= 10; ++i) PAR_SOL[i] = order[i - 1].get(record);
}

void MainWindow::open() {
  ProcedureWindow::open();
  loadParameters();
  const std::uint8_t informe = readChosenReport();
  const ReportProcedures& procedures = reportProcedures();
  const ReportProcedure procedure =
      sideOf(informe) == ReportSide::Excel ? procedures.excel : procedures.word;
  if (procedure) procedure();
  response = ui::kRequestCompleted;
  post(ui::kEventCloseWindow);
}

}  // namespace

void MAIN() {
  ui::EnhancedFocusClassType focus;
  ui::EnterByTabClass enterByTab;
  std::unique_ptr<ui::Window> window = ui::Window::bind(kMainWindowKey, kWindowLabel);
  if (!window) {
    registerWindows();
    window = ui::Window::bind(kMainWindowKey, kWindowLabel);
  }
  ui::ToolbarClass toolbar;
  toolbar.clear();
  auto thisWindow =
      std::make_unique<MainWindow>(*window, "Main", false, focus, enterByTab, toolbar);
  GLOBALRESPONSE = thisWindow->run();
}

}  // namespace app
