#pragma once
// Printing a document, all of it or some pages, to the printer or to a file: the office suite's
// headless converter makes the PDF (only the pages asked for), which goes to the print
// spooler's `lp` or, printed to a file, is written at the name given in one piece.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/doc/model.h"

namespace doc {

struct PrintJob {
  int copies = 1;
  // The converter's page range ("2-3", "1,3,5-7"); empty for every page.
  std::string pages;
  // Printed to a file: the PDF is written here instead of going to the printer.
  std::optional<std::filesystem::path> toFile;
};

// False with `error` saying why (no converter, no `lp`, a failed conversion, job or write).
bool printJob(const Document& document, const PrintJob& job, std::string& error);

// A page list as the print dialog takes it ("1, 3, 5-7"): numbers from 1 and ascending
// ranges, separated by commas; answers it without blanks, nullopt when it is not one.
std::optional<std::string> pageList(std::string_view pages);

}  // namespace doc
