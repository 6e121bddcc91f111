#include "office/msexcel.h"

#include "office/excel_forms.h"
#include "platform/ole/container.h"
#include "platform/text/cp1252.h"

namespace office {

using namespace excel_forms;

namespace {

constexpr const char* kPageSetup = "Application.ActiveSheet.PageSetup.";

}  // namespace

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

// Files. Names and passwords travel between double quotes with their own quotes doubled.

void MSEXCELCLASS::SAVE(std::string_view fileName) {
  SENDCOMMAND("ActiveWorkbook.SaveAs(" + quoted(fileName) + ")");
}

// The arguments go in the order the object model reads them: file name, format, password,
// write-reservation password, read-only recommended.
void MSEXCELCLASS::SAVE(std::string_view fileName, std::int32_t format, std::string_view password,
                        std::string_view readOnlyPassword, std::uint8_t recommendReadOnly) {
  SENDCOMMAND("Application.ActiveWorkbook.SaveAs(" + quoted(fileName) + "," + number(format) + "," +
              quoted(password) + "," + quoted(readOnlyPassword) + "," + number(recommendReadOnly) +
              ")");
}

void MSEXCELCLASS::CLOSE(std::uint8_t saveChanges) {
  SENDCOMMAND("ActiveWindow.Close(" + number(saveChanges) + ")");
}

void MSEXCELCLASS::PRINTDOC(std::uint8_t copies) {
  SENDCOMMAND("ActiveSheet.PrintOut(,," + number(copies) + ",,,,,)");
}

// Protection.

void MSEXCELCLASS::PROTECTSHEET(std::string_view password) {
  SENDCOMMAND("ActiveSheet.Protect(" + quoted(text::clip(password)) + ",1,1,1)");
}

void MSEXCELCLASS::PROTECTCELL(std::string_view cells, std::uint8_t protect) {
  SELECT(cells);
  if (lastSelectTaken()) SETPROPERTY("Selection.Locked", protect ? "1" : "0");
}

// Page set-up.

void MSEXCELCLASS::PAGESETUP(std::uint8_t paperSize, std::uint8_t orientation) {
  SETPROPERTY(std::string(kPageSetup) + "PaperSize", number(paperSize));
  SETPROPERTY(std::string(kPageSetup) + "Orientation", number(orientation));
}

// Each margin is converted from centimetres by the spreadsheet itself; a margin whose
// conversion was refused is left as it is rather than set to the refusal's text.
void MSEXCELCLASS::SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                              std::int16_t right) {
  const std::pair<std::int16_t, const char*> margins[] = {
      {top, "TopMargin"}, {bottom, "BottomMargin"}, {left, "LeftMargin"}, {right, "RightMargin"}};
  for (const auto& [centimetres, property] : margins) {
    const std::string points = GETPROPERTY("CentimetersToPoints(" + number(centimetres) + ")");
    if (text::clip(points) == ole::kGetFailed) continue;
    SETPROPERTY(std::string(kPageSetup) + property, points);
  }
}

void MSEXCELCLASS::HEADERFOOTER(std::string_view leftHeader, std::string_view centerHeader,
                                std::string_view rightHeader, std::string_view leftFooter,
                                std::string_view centerFooter, std::string_view rightFooter) {
  SETPROPERTY("ActiveSheet.PageSetup.LeftHeader", leftHeader);
  SETPROPERTY("ActiveSheet.PageSetup.CenterHeader", centerHeader);
  SETPROPERTY("ActiveSheet.PageSetup.RightHeader", rightHeader);
  SETPROPERTY("ActiveSheet.PageSetup.LeftFooter", leftFooter);
  SETPROPERTY("ActiveSheet.PageSetup.CenterFooter", centerFooter);
  SETPROPERTY("ActiveSheet.PageSetup.RightFooter", rightFooter);
}

}  // namespace office
