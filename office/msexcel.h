#pragma once
// MSEXCELCLASS: drives the spreadsheet application for the Excel reports (one class, its
// implementation split by concern: msexcel_cells.cpp, msexcel_files.cpp, ...). Every operation
// builds an expression of the spreadsheet's object model and ends in one of the three
// primitives of MSOFFICECLASS.
//
// Addressing: a cell is "Cells(row,column)", a range "Range(\"A1:F1\")", columns
// "Columns(\"B\")" or "Columns(2)". Texts placed between double quotes have their own double
// quotes doubled, so a name taken from a table cannot end the argument and change the command.
//
// A positioned operation (one given a row and column, or a range text, that selects first)
// goes on only when the selection was accepted: otherwise it would write, read or format
// whatever the previous selection was. A refused read answers "GetPropertyFailed".
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "office/msoffice.h"

namespace office {

class MSEXCELCLASS : public MSOFFICECLASS {
 public:
  // Overrides of the base.
  void START() override;
  std::int32_t GETALIGNMENT() override;
  void SETALIGNMENT(std::uint8_t alignment) override;

  // Workbooks.
  virtual void CREATEFILE();
  virtual void CREATEFILE(std::string_view fileName);
  virtual void OPENFILE(std::string_view fileName);

  // Selection: the answer's first 19 characters are kept in OBJECT.
  virtual void SELECT(std::string_view range);
  virtual void SELECT(std::int32_t row, std::int32_t column);

  // Values, written as the active cell's R1C1 formula text.
  virtual void ASSIGN(std::string_view contents);
  virtual void ASSIGN(std::string_view range, std::string_view contents);
  virtual void ASSIGN(std::int32_t row, std::int32_t column, std::string_view contents);
  void ASSIGNWITHFORMAT(std::int32_t row, std::int32_t column, std::string_view contents,
                        std::string_view format);

  // Formulas typed in A1 notation, entered through the clipboard.
  virtual void EXECFUNCTION(std::string_view contents);
  virtual void EXECFUNCTION(std::string_view range, std::string_view contents);
  virtual void EXECFUNCTION(std::int32_t row, std::int32_t column, std::string_view contents);

  // Cell reads: 255 characters, blank-padded.
  virtual std::string READ();
  virtual std::string READ(std::string_view cell);
  virtual std::string READ(std::int32_t row, std::int32_t column);

  // Number formats; the row/column and range forms leave the selection alone.
  virtual void SETNUMBERFORMAT(std::string_view format);
  virtual void SETNUMBERFORMAT(std::string_view range, std::string_view format);
  virtual void SETNUMBERFORMAT(std::int32_t row, std::int32_t column, std::string_view format);

  // Column widths in characters.
  virtual void SETCOLUMNWIDTH(std::int32_t width);
  virtual void SETCOLUMNWIDTH(std::string_view column, std::int32_t width);
  virtual void SETCOLUMNWIDTHBYNUMBER(std::int32_t column, std::int32_t width);

  // Horizontal alignment codes (3 centres).
  virtual void SETHALIGNMENT(std::uint8_t alignment);
  virtual void SETHALIGNMENT(std::string_view range, std::uint8_t alignment);
  virtual void SETHALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment);
  virtual void SETALIGNMENT(std::string_view range, std::uint8_t alignment);
  virtual void SETALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment);
  // The code's low 8 bits: the negative codes come back as 256 plus the code.
  virtual std::uint8_t GETHALIGNMENT();
  virtual std::uint8_t GETHALIGNMENT(std::string_view cell);
  virtual std::uint8_t GETHALIGNMENT(std::int32_t row, std::int32_t column);
  virtual std::uint8_t GETALIGNMENT(std::string_view cell);
  virtual std::uint8_t GETALIGNMENT(std::int32_t row, std::int32_t column);

  // Automatic table formats and merged cells.
  virtual void AUTOFORMAT(std::uint8_t format);
  virtual void AUTOFORMAT(std::string_view range, std::uint8_t format);
  virtual void MERGECELLS();
  virtual void MERGECELLS(std::string_view range);
  virtual void SETMERGECELLS(std::uint8_t merge);

  // Sheets.
  virtual void ADDSHEET(std::uint8_t count);
  virtual void SELECTSHEET(std::int16_t sheet);
  virtual void SELECTSHEETBYNAME(std::string_view sheet);
  virtual void SETSHEETNAME(std::int16_t sheet, std::string_view name);  // first 31 characters
  virtual std::string GETSHEETNAME();
  virtual std::string GETSHEETNAME(std::int32_t sheet);
  virtual std::int32_t GETSHEETINDEX();
  virtual std::int32_t GETSHEETINDEX(std::string_view name);
  virtual std::int32_t GETSHEETCOUNT();

  // Whole rows and columns. The inserts act only when their select was accepted.
  virtual void SELECTROW(std::int32_t row);
  virtual void SELECTCOLUMN(std::string_view column);
  virtual void SELECTCOLUMNBYNUMBER(std::int32_t column);
  virtual void INSERTROW(std::int32_t row);
  virtual void INSERTCOLUMN(std::string_view column);
  virtual void INSERTCOLUMNBYNUMBER(std::int32_t column);
  virtual void AUTOFITCOLUMN();
  virtual void AUTOFITCOLUMN(std::string_view column);
  virtual void AUTOFITCOLUMNBYNUMBER(std::int32_t column);
  virtual void AUTOFITROW();
  virtual void AUTOFITROW(std::int32_t row);
  virtual void SETROWHEIGHT(std::int32_t height);
  virtual void SETROWHEIGHT(std::int32_t row, std::int32_t height);
  virtual std::int32_t GETROWHEIGHT();
  virtual std::int32_t GETROWHEIGHT(std::int32_t row);
  virtual std::int32_t GETCOLUMNWIDTH();
  virtual std::int32_t GETCOLUMNWIDTH(std::string_view column);
  virtual std::int32_t GETCOLUMNWIDTHBYNUMBER(std::int32_t column);

  // Borders of the selection, sent under the prefix "Selection" (a caller's prefix is
  // replaced and ends cleared). The range forms act only when their select was accepted.
  virtual void SETBORDER(std::int32_t border, std::int32_t lineStyle, std::int32_t weight,
                         std::int32_t colorIndex);
  virtual void SETBORDER(std::string_view range, std::int32_t border, std::int32_t lineStyle,
                         std::int32_t weight, std::int32_t colorIndex);
  virtual void SETBORDERS(std::int32_t lineStyle, std::int32_t weight, std::int32_t colorIndex);
  virtual void SETBORDERS(std::string_view range, std::int32_t lineStyle, std::int32_t weight,
                          std::int32_t colorIndex);

  // Vertical alignment, wrapping, merging with centring.
  virtual void SETVALIGNMENT(std::uint8_t alignment);
  virtual void SETVALIGNMENT(std::string_view range, std::uint8_t alignment);
  virtual void SETVALIGNMENT(std::int32_t row, std::int32_t column, std::uint8_t alignment);
  virtual std::uint8_t GETVALIGNMENT();
  virtual std::uint8_t GETVALIGNMENT(std::string_view cell);
  virtual std::uint8_t GETVALIGNMENT(std::int32_t row, std::int32_t column);
  virtual void SETWRAPTEXT(std::uint8_t wrapText);
  virtual void SETWRAPTEXT(std::string_view range, std::uint8_t wrapText);
  virtual void SETWRAPTEXT(std::int32_t row, std::int32_t column, std::uint8_t wrapText);
  virtual std::uint8_t GETWRAPTEXT();
  virtual std::uint8_t GETWRAPTEXT(std::string_view cell);
  virtual std::uint8_t GETWRAPTEXT(std::int32_t row, std::int32_t column);
  virtual void COMBINEANDCENTER(std::string_view range);

  // Charts: GRAPH makes one of the selection; the others act on the active chart.
  virtual void GRAPH(std::int16_t graphType, std::uint8_t location, std::string_view sheet);
  virtual void GRAPHFRAME(std::int16_t color, std::int16_t width, std::int16_t style,
                          std::int16_t background, std::int16_t bgColor, std::int16_t format);
  virtual void GRAPHBACKGROUND(std::int16_t color, std::int16_t width, std::int16_t style,
                               std::int16_t background, std::int16_t bgColor, std::int16_t format);
  virtual void SETGRAPHTITLE(std::string_view title);
  virtual void SETXAXISTITLE(std::string_view title);
  virtual void SETYAXISTITLE(std::string_view title);
  virtual void SETZAXISTITLE(std::string_view title);
  virtual void SHOWLINES(std::uint8_t axisType, std::uint8_t upper, std::uint8_t lower);
  virtual void LOCATELEGEND(std::int16_t where);
  virtual void LOCATESERIE(std::int16_t serie, std::int16_t where);
  virtual void DATALABELS(std::uint8_t label);
  virtual void DATASOURCE(std::uint8_t show);
  virtual std::int32_t GETSERIESCOUNT();

  // Page set-up of the active sheet; margins in whole centimetres.
  virtual void PAGESETUP(std::uint8_t paperSize, std::uint8_t orientation);
  virtual void SETMARGINS(std::int16_t top, std::int16_t bottom, std::int16_t left,
                          std::int16_t right);
  virtual void HEADERFOOTER(std::string_view leftHeader, std::string_view centerHeader,
                            std::string_view rightHeader, std::string_view leftFooter,
                            std::string_view centerFooter, std::string_view rightFooter);

  // Files, printing and protection.
  virtual void SAVE(std::string_view fileName);
  virtual void SAVE(std::string_view fileName, std::int32_t format, std::string_view password,
                    std::string_view readOnlyPassword, std::uint8_t recommendReadOnly);
  virtual void CLOSE(std::uint8_t saveChanges);
  virtual void PRINTDOC(std::uint8_t copies);
  virtual void PROTECTSHEET(std::string_view password);
  virtual void PROTECTCELL(std::string_view cells, std::uint8_t protect);

  // Filters, find and replace, regional settings.
  virtual void ACTIVATEFILTER();
  virtual void ACTIVATEFILTER(std::string_view range);
  virtual void REPLACE(std::string_view search, std::string_view replace, std::uint8_t matchCase,
                       std::uint8_t name);
  virtual std::string GETREGIONALSETTING(std::int16_t setting);

  // What a report addressed past the end of the sheet, which the spreadsheet refused: the
  // rows below its last row and the columns right of its last column, each counted once.
  struct PastTheSheet {
    std::int64_t rows = 0, columns = 0;
  };
  const PastTheSheet& pastTheSheet() const { return past_; }

 protected:
  // OBJECT holds the answer of the last SELECT: false when the spreadsheet refused it.
  bool lastSelectTaken() const;

 private:
  // Reads a selecting expression and keeps its answer's first characters in OBJECT.
  void keepSelectAnswer(std::string_view expression);
  // A cell select was refused: counted when the cell lies past the sheet, whose size is read
  // from the spreadsheet the first time (a report that stays on its sheet never asks).
  void notePastTheSheet(std::int32_t row, std::int32_t column);

  PastTheSheet past_;
  std::int32_t sheetRows_ = 0, sheetColumns_ = 0;
  std::int32_t lastRowPast_ = 0;
  std::set<std::int32_t> columnsPast_;
};

}  // namespace office
