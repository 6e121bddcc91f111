#include "office/msexcel.h"

#include "office/excel_forms.h"
#include "platform/text/cp1252.h"

namespace office {

using namespace excel_forms;

// Workbooks.

void MSEXCELCLASS::CREATEFILE() {
  SENDCOMMAND("Workbooks.Add");
}

void MSEXCELCLASS::CREATEFILE(std::string_view fileName) {
  SENDCOMMAND("Workbooks.Add(" + quoted(fileName) + ")");
}

void MSEXCELCLASS::OPENFILE(std::string_view fileName) {
  if (text::clip(fileName).empty()) {
    CREATEFILE();
    return;
  }
  SENDCOMMAND("Workbooks.Open(" + quoted(fileName) + ")");
}

}  // namespace office
