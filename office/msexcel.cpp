#include "office/msexcel.h"

#include "office/excel_forms.h"
#include "platform/ole/container.h"
#include "platform/text/cp1252.h"

namespace office {

using namespace excel_forms;

void MSEXCELCLASS::START() {
  container().setCreate("Excel.Application");
  MSOFFICECLASS::START();
}

bool MSEXCELCLASS::lastSelectTaken() const {
  // Asked after nearly every select, and the refusal text decides at its first letter.
  const std::string_view kept(OBJECT);
  if (!kept.starts_with(ole::kGetFailed)) return true;
  return kept.find_first_not_of(' ', ole::kGetFailed.size()) != std::string_view::npos;
}

// Selection.

// Only the answer's beginning is kept, so it is not padded to the full width first.
void MSEXCELCLASS::keepSelectAnswer(std::string_view expression) {
  std::string answer;
  readAnswer(expression, answer);
  OBJECT.assign(answer, 0, kObjectWidth);
  OBJECT.resize(kObjectWidth, ' ');
}

void MSEXCELCLASS::SELECT(std::string_view range) {
  keepSelectAnswer(rangeForm(range) + ".Select");
}

void MSEXCELCLASS::SELECT(std::int32_t row, std::int32_t column) {
  keepSelectAnswer(cellForm(row, column, ".Select"));
  if (!lastSelectTaken() && row > 0 && column > 0) notePastTheSheet(row, column);
}

void MSEXCELCLASS::notePastTheSheet(std::int32_t row, std::int32_t column) {
  if (sheetRows_ <= 0 || sheetColumns_ <= 0) {
    sheetRows_ = readNumber("ActiveSheet.Rows.Count");
    sheetColumns_ = readNumber("ActiveSheet.Columns.Count");
    // Without a sheet to measure nothing can be told.
    if (sheetRows_ <= 0 || sheetColumns_ <= 0) return;
  }
  // A row's cells are written one after the other, so a row is counted once.
  if (row > sheetRows_ && row != lastRowPast_) {
    lastRowPast_ = row;
    ++past_.rows;
  }
  if (column > sheetColumns_ && columnsPast_.insert(column).second) ++past_.columns;
}

}  // namespace office
