#pragma once
// Every report the program serves, in one table: its number, side, twin, title and routine.
// The EXCEL and WORD procedures find their routines here.
#include <cstdint>
#include <span>
#include <string_view>

#include "reports/excel/context.h"
#include "reports/word/context.h"

namespace reports {

enum class Side { excel, word };

struct CatalogueEntry {
  std::uint8_t number = 0;
  Side side = Side::excel;
  std::uint8_t twin = 0;   // the other side's report with the same content; 0 for none
  std::string_view title;  // Word: the page-header title; Excel: what the report is
  excel::Routine excelRoutine = nullptr;  // Excel side; nullptr until written
  word::Routine wordRoutine = nullptr;    // Word side; nullptr until written
};

std::span<const CatalogueEntry> catalogue();

// The entry of a report number on its side; nullptr for a number the side does not serve.
const CatalogueEntry* findReport(Side side, std::uint8_t number);

// The routine of a report number; nullptr when the number has none (yet).
excel::Routine excelRoutine(std::uint8_t number);
word::Routine wordRoutine(std::uint8_t number);

// Puts `entries` in place of the catalogue while it lives (for tests).
class ScopedCatalogue {
 public:
  explicit ScopedCatalogue(std::span<const CatalogueEntry> entries);
  ~ScopedCatalogue();
  ScopedCatalogue(const ScopedCatalogue&) = delete;
  ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;

 private:
  std::span<const CatalogueEntry> previous_;
};

}  // namespace reports
