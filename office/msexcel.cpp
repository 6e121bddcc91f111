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
  return text::clip(OBJECT) != ole::kGetFailed;
}

// Selection.

void MSEXCELCLASS::SELECT(std::string_view range) {
  OBJECT.assign(GETPROPERTY(rangeForm(range) + ".Select"), 0, kObjectWidth);
}

void MSEXCELCLASS::SELECT(std::int32_t row, std::int32_t column) {
  OBJECT.assign(GETPROPERTY(cellForm(row, column, ".Select")), 0, kObjectWidth);
}

}  // namespace office
