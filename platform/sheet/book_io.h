#pragma once
// Workbook files: opening one into the model, writing one as .xlsx.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/output/output.h"
#include "platform/sheet/model.h"

namespace sheet {

// The workbook in the file at `path` (its format told by its content), named after the
// file; nullptr when it is missing or cannot be read, with the reason in `error`.
std::shared_ptr<Workbook> openWorkbook(const std::string& path, std::string* error);

// Writes the workbook as an .xlsx file at `path` (created or replaced, never left half
// written); false with the step that failed and its reason in `error` when that fails.
bool writeXlsx(Workbook& book, const std::string& path, std::string* error);

// The workbook's .xlsx content for the file-output service.
output::Fill xlsxContent(Workbook& book);

// The sheet's values as CSV (UTF-8, comma-separated, CRLF line ends, each value as the General
// format shows it), with the UTF-8 byte order mark in front when asked.
std::string csvText(Worksheet& ws, bool byteOrderMark);

// The legacy 16-bit hash the file-sharing element keeps of a write-reservation password
// (Windows-1252).
std::uint16_t reservationHash(const std::string& password);

// Adds the write-reservation password's hash to the file-sharing element of the .xlsx package
// at `path`; false with the reason in `error` when that fails.
bool addReservationPassword(const std::string& path, std::uint16_t hash, std::string* error);

}  // namespace sheet
