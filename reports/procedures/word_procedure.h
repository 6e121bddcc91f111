#pragma once
// WORD: the Word report procedure. It shows the status window "Salida Word", starts the word
// processor through its automation object, reads the report number again and runs the one
// routine that serves it. Stores the window's result in GLOBALRESPONSE.
namespace reports::word {

void WORD();

}  // namespace reports::word
