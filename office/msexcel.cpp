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
}

}  // namespace office
