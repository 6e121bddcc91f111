/*
 * Builds the report document with Driver puts in a fixed order. It sets up the page, then types
 * the footer (seek 10) and the header (seek 9) in print layout, each left again with seek 0. Then
 * come two body blocks, each ended by a page break, and finally Home back to the start. The header
 * and footer colour pairs are the ones the server tests map to each other, so byIndex changes only
 * how they are set.
 */
#include "report_fixture.h"

#include "platform/text/cp1252.h"

namespace doctest {

namespace {

void headerOrFooter(Driver& w, int seek, const char* text, int size, bool emphasis, int rgb,
                    int index, bool byIndex) {
  // Seeking a header or footer is refused outside print layout (type 3), so the view is set first.
  w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE", "3");
  w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", std::to_string(seek));
  w.put("SELECTION.FONT.NAME", "Time New Roman");
  w.put("SELECTION.FONT.SIZE", std::to_string(size));
  w.put("SELECTION.FONT.BOLD", emphasis ? "1" : "0");
  w.put("SELECTION.FONT.ITALIC", emphasis ? "1" : "0");
  if (byIndex)
    w.put("SELECTION.FONT.COLORINDEX", std::to_string(index));
  else
    w.put("SELECTION.FONT.COLOR", std::to_string(rgb));
  w.put("SELECTION.PARAGRAPHFORMAT.ALIGNMENT", "1");
  w.type(text);
  w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.SEEKVIEW", "0");
}

}  // namespace

void buildReport(Driver& w, bool byIndex) {
  w.get("DOCUMENTS.ADD");
  w.put("ACTIVEDOCUMENT.PAGESETUP.PAPERSIZE", "7");
  w.put("ACTIVEDOCUMENT.PAGESETUP.ORIENTATION", "0");
  w.put("ACTIVEDOCUMENT.PAGESETUP.TOPMARGIN", "100");
  w.put("ACTIVEDOCUMENT.PAGESETUP.BOTTOMMARGIN", "100");
  w.put("ACTIVEDOCUMENT.PAGESETUP.LEFTMARGIN", "40");
  w.put("ACTIVEDOCUMENT.PAGESETUP.RIGHTMARGIN", "25");
  headerOrFooter(w, 10, "KELT Velmorinda", 9, false, 255, 6, byIndex);
  headerOrFooter(w, 9, "REPORTE DE SOLUCION", 16, true, 8388608, 9, byIndex);
  w.put("ACTIVEWINDOW.ACTIVEPANE.VIEW.TYPE", "3");
  for (int formula = 1; formula <= 2; ++formula) {
    w.put("SELECTION.FONT.NAME", "Courier New");
    w.put("SELECTION.FONT.BOLD", "1");
    w.put("SELECTION.FONT.UNDERLINE", "0");
    w.put("SELECTION.FONT.SIZE", "10");
    if (byIndex)
      w.put("SELECTION.FONT.COLORINDEX", "1");
    else
      w.put("SELECTION.FONT.COLOR", "0");
    w.put("SELECTION.PARAGRAPHFORMAT.ALIGNMENT", "0");
    w.type(text::ansi("Complejo: Ñandú & <Cía>          \r"));
    w.type(text::ansi("Ración:    ") + std::to_string(formula) + " \"Engorde\"\r\r");
    w.put("SELECTION.FONT.BOLD", "0");
    w.put("SELECTION.FONT.UNDERLINE", "1");
    w.put("SELECTION.FONT.SIZE", "7");
    w.type("   %      Kgs.");
    w.type("   Cod.\r");
    w.put("SELECTION.FONT.UNDERLINE", "0");
    w.type(std::string(" 50.000\x01\x1F end\r"));  // stray control bytes from a table
    // Each block ends with a page break before the next one starts.
    w.get("SELECTION.INSERTBREAK", {ole::Value(7)});
  }
  // HOMEKEY 6 leaves the insertion point at the start of the main story.
  w.get("SELECTION.HOMEKEY", {ole::Value(6)});
}

}  // namespace doctest
