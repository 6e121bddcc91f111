#pragma once
// MAIN: the main window "Salidas Office". It loads PARAMETROS record 1 and the current complex
// into the globals, reads the report number and calls EXCEL or WORD (through
// reportProcedures()), then closes. Stores the window's result in GLOBALRESPONSE.
namespace app {

void MAIN();

}  // namespace app
