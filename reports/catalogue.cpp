/*
 * Serves a constant table of reports through a span that current() holds. ScopedCatalogue replaces
 * that span for its lifetime and restores it afterwards. Lookups scan the span in order, matching
 * both side and number, and the routine accessors return nullptr when a side does not serve a
 * number. Each entry fills only the routine of its own side. Each Excel entry that has a twin
 * points to the Word number 20 higher, and the Word entry points back.
 */
#include "reports/catalogue.h"

#include "reports/excel/routines.h"
#include "reports/word/routines.h"

namespace reports {

namespace {

// Short names keep the table rows narrow.
constexpr Side X = Side::excel;
constexpr Side W = Side::word;

// Numbers not listed (8, 15 to 20, 28, 33, 35 to 90, 94 and above) have no routine.
constexpr CatalogueEntry kCatalogue[] = {
    {1, X, 21, "solution workbook", excel::EXCEL1, nullptr},
    {2, X, 22, "ingredient usage", excel::EXCEL2, nullptr},
    {3, X, 23, "ingredient nutrients", excel::EXCEL3, nullptr},
    {4, X, 24, "nutrient participation", excel::EXCEL4, nullptr},
    {5, X, 25, "sensitivity", excel::EXCEL5, nullptr},
    {6, X, 26, "price analysis", excel::EXCEL6, nullptr},
    {7, X, 27, "nutrient sources", excel::EXCEL7, nullptr},
    {9, X, 29, "usage change", excel::EXCEL9, nullptr},
    {10, X, 30, "ration costing", excel::EXCEL10, nullptr},
    {11, X, 31, "grouped solutions", excel::EXCEL11, nullptr},
    {12, X, 32, "weighted cost", excel::EXCEL12, nullptr},
    {13, X, 0, "nutrient matrix", excel::EXCEL13, nullptr},
    {14, X, 34, "ingredient cost list", excel::EXCEL14, nullptr},
    {91, X, 0, "nutrient matrix export", excel::EXCEL91, nullptr},
    {92, X, 0, "nutrient matrix import", excel::EXCEL92, nullptr},
    {93, X, 0, "matrix workbook import", excel::EXCEL93, nullptr},
    {21, W, 1, "REPORTE DE SOLUCION", nullptr, word::WORD21},
    {22, W, 2, "REPORTE DE USO DE INGREDIENTES", nullptr, word::WORD22},
    {23, W, 3, "REPORTE DE INGREDIENTES Y APORTES NUTRICIONALES", nullptr, word::WORD23},
    {24, W, 4, "ANALISIS DE PARTICIPACION NUTRICIONAL", nullptr, word::WORD24},
    {25, W, 5, "ANALISIS DE SENSIBILIDAD", nullptr, word::WORD25},
    {26, W, 6, "ANALISIS DE PRECIOS", nullptr, word::WORD26},
    {27, W, 7, "REPORTE DE NUTRIENTES Y APORTES DE INGREDIENTES", nullptr, word::WORD27},
    {29, W, 9, "CAMBIOS EN USO DE INGREDIENTES", nullptr, word::WORD29},
    {30, W, 10, "COSTEO DE RACIONES", nullptr, word::WORD30},
    {31, W, 11, "LISTA DE SOLUCIONES AGRUPADAS", nullptr, word::WORD31},
    {32, W, 12, "REPORTE DE COSTOS PONDERADOS", nullptr, word::WORD32},
    {34, W, 14, "REPORTE DE INGREDIENTES Y COSTOS", nullptr, word::WORD34},
};

std::span<const CatalogueEntry>& current() {
  // Initialised once from the table. A reference is returned so that ScopedCatalogue can assign to
  // it.
  static std::span<const CatalogueEntry> entries(kCatalogue);
  return entries;
}

}  // namespace

std::span<const CatalogueEntry> catalogue() {
  return current();
}

const CatalogueEntry* findReport(Side side, std::uint8_t number) {
  for (const CatalogueEntry& e : current()) {
    // Side and number must both match. For example, findReport(Side::word, 1) is nullptr, while
    // findReport(Side::word, 21) finds the entry whose twin is 1.
    if (e.side == side && e.number == number) return &e;
  }
  return nullptr;
}

excel::Routine excelRoutine(std::uint8_t number) {
  const CatalogueEntry* e = findReport(Side::excel, number);
  return e ? e->excelRoutine : nullptr;
}

word::Routine wordRoutine(std::uint8_t number) {
  const CatalogueEntry* e = findReport(Side::word, number);
  return e ? e->wordRoutine : nullptr;
}

// The span does not own its entries, so they must outlive this object. Nested scopes restore
// correctly only when destroyed in reverse order.
ScopedCatalogue::ScopedCatalogue(std::span<const CatalogueEntry> entries) : previous_(current()) {
  current() = entries;
}

ScopedCatalogue::~ScopedCatalogue() {
  current() = previous_;
}

}  // namespace reports
