#pragma once
// EXCEL: the Excel report procedure. It shows the status window "Salida Excel", starts the
// spreadsheet through its automation object, reads the report number again and runs the one
// routine that serves it. Stores the window's result in GLOBALRESPONSE.
namespace reports::excel {

void EXCEL();

}  // namespace reports::excel
