#include "reports/excel/workbook_cells.h"

#include "platform/classlib/error_class.h"
#include "platform/classlib/levels.h"
#include "platform/ole/container.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/matrix_text.h"

namespace reports::excel {

namespace {

// The number of open workbooks; -1 when the spreadsheet does not answer.
double openBooks(office::MSEXCELCLASS& excel) {
  const std::string answer(text::clip(excel.GETPROPERTY("Workbooks.Count")));
  const auto n = data::cellValue(answer);
  return n ? *n : -1;
}

}  // namespace

CellNotRead::CellNotRead(std::int32_t r, std::int32_t c)
    : std::runtime_error("cell " + cellName(r, c) + " could not be read"), row(r), column(c) {}

std::string cellName(std::int32_t row, std::int32_t column) {
  return data::columnLetters(column) + text::numberText(static_cast<std::int64_t>(row));
}

void importMessage(std::string_view caption, const std::string& text) {
  classlib::ShownMessage m;
  m.level = classlib::kLevelNotify;
  m.caption = std::string(caption);
  m.text = text;
  classlib::globalErrors().sink().show(m);
}

bool openToImport(office::MSEXCELCLASS& excel, std::string_view name, std::string_view caption) {
  const std::string_view clipped = text::clip(name);
  if (clipped.empty()) {
    importMessage(caption, "No workbook is named to import from: nothing was imported.");
    return false;
  }
  // The open itself answers nothing: a workbook that could not be read is told by the count
  // of open workbooks, which did not grow.
  const double before = openBooks(excel);
  excel.OPENFILE(clipped);
  const double after = openBooks(excel);
  if (before < 0 || after != before + 1) {
    importMessage(caption, "The workbook " + std::string(clipped) +
                               " is missing or cannot be read (the reason is printed above): "
                               "nothing was imported.");
    return false;
  }
  return true;
}

std::string readCell(office::MSEXCELCLASS& excel, std::int32_t row, std::int32_t column) {
  excel.SELECT(row, column);
  if (excel.lastReadFailed()) throw CellNotRead(row, column);
  std::string answer = excel.READ();
  // A cell may hold any text, the failure answer's too: only the call tells a refusal.
  if (excel.lastReadFailed()) throw CellNotRead(row, column);
  answer.resize(text::clip(answer).size());
  return answer;
}

}  // namespace reports::excel
