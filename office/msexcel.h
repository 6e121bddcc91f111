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

 protected:
  // OBJECT holds the answer of the last SELECT: false when the spreadsheet refused it.
  bool lastSelectTaken() const;
};

}  // namespace office
