#pragma once
// Workbook files: opening one into the model, writing one as .xlsx.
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

}  // namespace sheet
