// Documents and files: creating, opening, saving, closing, printing, page set-up, view, paths.
#include "office/answer.h"
#include "office/msword.h"
#include "office/msword_internal.h"
#include "platform/text/cp1252.h"

namespace office {

using word_detail::number;

// Adds a new document to the Documents collection without a template argument, so the
// application's default template applies.
void MSWORDCLASS::CREATEDOC() {
  SENDCOMMAND("Documents.Add");
}

void MSWORDCLASS::PAGESETUP(std::uint8_t paperSize, std::uint8_t orientation) {
  // Both values go through number() as the numeric codes these page setup properties take, paper
  // size first and then orientation.
  SETPROPERTY("ActiveDocument.PageSetup.PaperSize", number(paperSize));
  SETPROPERTY("ActiveDocument.PageSetup.Orientation", number(orientation));
}

void MSWORDCLASS::SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                             std::int16_t right) {
  // Each margin is its own property write on the active document, in the units PageSetup uses
  // (points). The int16 type limits each margin to -32768..32767.
  SETPROPERTY("ActiveDocument.PageSetup.TopMargin", number(top));
  SETPROPERTY("ActiveDocument.PageSetup.BottomMargin", number(bottom));
  SETPROPERTY("ActiveDocument.PageSetup.LeftMargin", number(left));
  SETPROPERTY("ActiveDocument.PageSetup.RightMargin", number(right));
}

void MSWORDCLASS::SETDOCUMENTVIEW(std::uint8_t documentView) {
  // GETDOCUMENTVIEW reads this same property back.
  SETPROPERTY("ActiveWindow.ActivePane.View.Type", number(documentView));
}

void MSWORDCLASS::CREATEDOC(std::string_view fileName) {
  // The name is the first argument of Documents.Add, which is the template the new document is
  // based on, not a file to save to.
  SENDCOMMAND("Documents.Add(" + quoted(fileName) + ")");
}

void MSWORDCLASS::OPENDOC(std::string_view fileName, std::uint8_t readOnly) {
  // The positional arguments are the file, 0 to skip the conversion prompt, and then the read-only
  // flag.
  SENDCOMMAND("Documents.Open(" + quoted(fileName) + ",0," + number(readOnly) + ")");
}

void MSWORDCLASS::OPENDOC(std::string_view fileName, std::string_view password,
                          std::uint8_t readOnly) {
  // After the read-only flag come 0 for adding to the recent-files list and then the document
  // password, quoted like the file name.
  SENDCOMMAND("Documents.Open(" + quoted(fileName) + ",0," + number(readOnly) + ",0," +
              quoted(password) + ")");
}

void MSWORDCLASS::SETACTIVEDOCUMENT(std::int32_t indexDocument) {
  // Documents collection indexes count from 1.
  SENDCOMMAND("Documents(" + number(indexDocument) + ").Activate");
}

std::int32_t MSWORDCLASS::GETDOCUMENTSCOUNT() {
  return readNumber("Documents.Count");
}

std::int32_t MSWORDCLASS::GETDOCUMENTVIEW() {
  return readNumber("ActiveWindow.ActivePane.View.Type");
}

// "Documents.Items(1).Name" is never answered: the collection has no such member.
std::string MSWORDCLASS::GETDOCUMENTNAME() {
  // Reads the document at index 1 of the collection, not ActiveDocument.
  return GETPROPERTY("Documents(1).Name");
}

void MSWORDCLASS::SAVE() {
  // Saves under the active document's current name and format.
  SENDCOMMAND("Application.ActiveDocument.Save");
}

void MSWORDCLASS::SAVE(std::string_view fileName) {
  // The five-argument SAVE splices both passwords in unquoted, so the empty ones are passed here
  // already as a quoted pair.
  SAVE(fileName, 0, "\"\"", "\"\"", 0);
}

void MSWORDCLASS::SAVE(std::string_view fileName, std::string_view password) {
  // Only the read password is set, and it is quoted here for the same reason.
  SAVE(fileName, 0, quoted(password), "\"\"", 0);
}

void MSWORDCLASS::SAVE(std::string_view fileName, std::uint8_t format, std::string_view password,
                       std::string_view writePassword, std::uint8_t recommendReadOnly) {
  // The arguments, in order, are name, format, 0 for lock comments, password, 1 to add to recent
  // files, write password, read-only recommendation, and 0 for font embedding. Both passwords must
  // arrive already quoted. For example, SAVE("a.doc") ends in ,0,0,"",1,"",0,0).
  SENDCOMMAND("Application.ActiveDocument.SaveAs(" + quoted(fileName) + "," + number(format) +
              ",0," + std::string(password) + ",1," + std::string(writePassword) + "," +
              number(recommendReadOnly) + ",0)");
}

void MSWORDCLASS::CLOSEALLDOCS() {
  // With no argument, what happens to changed documents is left to the application.
  SENDCOMMAND("Documents.Close");
}

void MSWORDCLASS::CLOSEALLDOCS(std::uint8_t saveChanges) {
  // saveChanges becomes the SaveChanges argument applied to every open document.
  SENDCOMMAND("Documents.Close(" + number(saveChanges) + ")");
}

// "Document.Close" names no object the application has; the active document is the one meant.
void MSWORDCLASS::CLOSEDOC() {
  SENDCOMMAND("ActiveDocument.Close");
}

void MSWORDCLASS::CLOSEDOC(std::uint8_t saveChanges) {
  SENDCOMMAND("ActiveDocument.Close(" + number(saveChanges) + ")");
}

void MSWORDCLASS::PRINTDOC(std::uint8_t copies, std::uint8_t backgroundPrint) {
  // Only background and copies vary. Append is 0, range is 0, copies sit in eighth place,
  // print-to-file is 0 and collate is 1, while the empty places keep the application's defaults.
  SENDCOMMAND("Application.ActiveDocument.PrintOut(" + number(backgroundPrint) + ",0,0,,,,," +
              number(copies) + ",,,0,1,,)");
}

void MSWORDCLASS::PRINTDOC(std::uint8_t copies, std::uint8_t backgroundPrint, std::uint8_t append,
                           std::uint8_t range, std::string_view outputFileName, std::int32_t from,
                           std::int32_t to, std::uint8_t item, std::string_view pages,
                           std::uint8_t pageType, std::uint8_t printToFile, std::uint8_t collate) {
  // outputFileName and pages are spliced in without quoting (pages after text::clip), so the
  // caller supplies them in the form the command needs. The order follows PrintOut's own, with
  // copies in eighth place.
  SENDCOMMAND("Application.ActiveDocument.PrintOut(" + number(backgroundPrint) + "," +
              number(append) + "," + number(range) + "," + std::string(outputFileName) + "," +
              number(from) + "," + number(to) + "," + number(item) + "," + number(copies) + "," +
              std::string(text::clip(pages)) + "," + number(pageType) + "," + number(printToFile) +
              "," + number(collate) + ")");
}

void MSWORDCLASS::SETDEFAULTPATHS(std::uint8_t option, std::string_view optionValue) {
  // option selects which default path is written, and the value goes through text::clip first.
  SETPROPERTY("Options.DefaultFilePath(" + number(option) + ")", text::clip(optionValue));
}

std::string MSWORDCLASS::GETDEFAULTPATHS(std::uint8_t option) {
  // Reads back the path that SETDEFAULTPATHS writes for the same option.
  return GETPROPERTY("Options.DefaultFilePath(" + number(option) + ")");
}

}  // namespace office
