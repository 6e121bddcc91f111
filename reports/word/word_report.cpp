/*
 * Maps report numbers to their titles and to member routines of WordReport, and runs the one asked
 * for. kRoutines is the only table. entryOf searches it in order, and hasRoutine, title and run
 * all go through entryOf, so a number absent from the table has no title and never runs.
 * solutionTables gathers the five table objects the solution routine reads, or gives nothing if
 * any of them is unavailable.
 */
#include "reports/word/word_report.h"

#include "reports/data/solution.h"
#include "tables/objects.h"

namespace reports::word {

namespace {

using Routine = void (WordReport::*)();

// Ties a report number to its title and to the member function that writes it.
struct RoutineEntry {
  std::uint8_t informe;
  std::string_view title;
  Routine routine;  // nullptr until the report is written
};

// Only report 21 has a routine in this table. Every other number here has a title only, so run
// returns false for it.
constexpr RoutineEntry kRoutines[] = {
    {21, "REPORTE DE SOLUCION", &WordReport::WORD1},
    {22, "REPORTE DE USO DE INGREDIENTES", nullptr},
    {23, "REPORTE DE INGREDIENTES Y APORTES NUTRICIONALES", nullptr},
    {24, "ANALISIS DE PARTICIPACION NUTRICIONAL", nullptr},
    {25, "ANALISIS DE SENSIBILIDAD", nullptr},
    {26, "ANALISIS DE PRECIOS", nullptr},
    {27, "REPORTE DE NUTRIENTES Y APORTES DE INGREDIENTES", nullptr},
    {29, "CAMBIOS EN USO DE INGREDIENTES", nullptr},
    {30, "COSTEO DE RACIONES", nullptr},
    {31, "LISTA DE SOLUCIONES AGRUPADAS", nullptr},
    {32, "REPORTE DE COSTOS PONDERADOS", nullptr},
    {34, "REPORTE DE INGREDIENTES Y COSTOS", nullptr},
};

// Linear search that returns the first entry with the number, or nullptr when the number is not
// listed.
const RoutineEntry* entryOf(std::uint8_t informe) {
  for (const RoutineEntry& e : kRoutines)
    if (e.informe == informe) return &e;
  return nullptr;
}

}  // namespace

WordReport::WordReport(office::MSWORDCLASS& word, WordGlobals globals,
                       std::function<void()> display, std::int64_t day)
    : MSWORD1(word), globals_(std::move(globals)), display_(std::move(display)), day_(day) {}

// True only when the number is listed and its routine is not null.
bool WordReport::hasRoutine(std::uint8_t informe) {
  const RoutineEntry* e = entryOf(informe);
  return e && e->routine;
}

// An unlisted number gives an empty view.
std::string_view WordReport::title(std::uint8_t informe) {
  const RoutineEntry* e = entryOf(informe);
  return e ? e->title : std::string_view();
}

// Returns false without touching the document when the number is unlisted or has no routine.
// Otherwise it calls the routine as a member of this object, so the routine uses this object's
// word processor, globals and display.
bool WordReport::run(std::uint8_t informe) {
  const RoutineEntry* e = entryOf(informe);
  if (!e || !e->routine) return false;
  (this->*(e->routine))();
  return true;
}

// Each accessor is checked before any of them is dereferenced. If one gives null, the result is
// nullopt, and WORD1 then skips its walk but still moves to the top and displays.
std::optional<data::SolutionTables> solutionTables() {
  namespace access = tables::access;
  if (!access::FORMULAS() || !access::FOR_ING() || !access::INGREDIENTES() || !access::FOR_NUT() ||
      !access::NUTRIENTES())
    return std::nullopt;
  return data::SolutionTables{*access::FORMULAS(), *access::FOR_ING(), *access::INGREDIENTES(),
                              *access::FOR_NUT(), *access::NUTRIENTES()};
}

}  // namespace reports::word
