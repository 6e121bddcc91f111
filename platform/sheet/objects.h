#pragma once
// The objects of the spreadsheet's object model. Members arrive in upper case.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ole/automation.h"
#include "platform/sheet/entry.h"
#include "platform/sheet/excel_server.h"

namespace sheet {

using State = std::shared_ptr<AppState>;

class ApplicationObject : public ole::AutomationObject {
 public:
  explicit ApplicationObject(State s) : state_(std::move(s)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "Application"; }
  std::optional<ole::Result> invokeThrough(std::string_view member, const ole::Args& args,
                                           std::string_view next,
                                           const ole::Args& nextArgs) override;
  std::optional<bool> putThrough(std::string_view member, const ole::Args& args,
                                 std::string_view next, const ole::Args& nextArgs,
                                 const ole::Value& value) override;

 private:
  State state_;
};

class WorkbooksObject : public ole::AutomationObject {
 public:
  explicit WorkbooksObject(State s) : state_(std::move(s)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view, const ole::Args&, const ole::Value&) override { return false; }
  std::string typeName() const override { return "Workbooks"; }

 private:
  State state_;
};

class WorkbookObject : public ole::AutomationObject {
 public:
  WorkbookObject(State s, std::shared_ptr<Workbook> b)
      : state_(std::move(s)), book_(std::move(b)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "Workbook"; }

 private:
  State state_;
  std::shared_ptr<Workbook> book_;
};

class SheetsObject : public ole::AutomationObject {
 public:
  SheetsObject(State s, std::shared_ptr<Workbook> b) : state_(std::move(s)), book_(std::move(b)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view, const ole::Args&, const ole::Value&) override { return false; }
  std::string typeName() const override { return "Sheets"; }

 private:
  State state_;
  std::shared_ptr<Workbook> book_;
};

class WorksheetObject : public ole::AutomationObject {
 public:
  WorksheetObject(State s, std::shared_ptr<Workbook> b, std::shared_ptr<Worksheet> ws)
      : state_(std::move(s)), book_(std::move(b)), sheet_(std::move(ws)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "Worksheet"; }

 private:
  State state_;
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Worksheet> sheet_;
};

// A rectangle of one sheet: a cell, a range, whole columns or rows, the selection.
class RangeObject : public ole::AutomationObject {
 public:
  RangeObject(State s, std::shared_ptr<Workbook> b, std::shared_ptr<Worksheet> ws, Area a)
      : state_(std::move(s)), book_(std::move(b)), sheet_(std::move(ws)), area_(a) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "Range"; }
  const Area& area() const { return area_; }

 private:
  ole::ObjectPtr range(const Area& a) const;
  bool isActiveSheet() const;
  ole::Result valueRead(bool asFormula, Notation notation);
  ole::Result autoFormat(const ole::Args& args);

  // Reached as the Columns or Rows of a range.
  enum class Span { Cells, Columns, Rows };
  Span span_ = Span::Cells;
  State state_;
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Worksheet> sheet_;
  Area area_;
};

// A property write to a range, which needs only the range's sheet and area: the application
// puts a write to the active cell or the selection through it without making a range.
bool putRange(Worksheet& ws, const Area& area, std::string_view member, const ole::Args& args,
              const ole::Value& value);

// Font and Interior of a range.
class FontObject : public ole::AutomationObject {
 public:
  FontObject(std::shared_ptr<Workbook> b, std::shared_ptr<Worksheet> ws, Area a)
      : book_(std::move(b)), sheet_(std::move(ws)), area_(a) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "Font"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Worksheet> sheet_;
  Area area_;
};

class InteriorObject : public ole::AutomationObject {
 public:
  InteriorObject(std::shared_ptr<Workbook> b, std::shared_ptr<Worksheet> ws, Area a)
      : book_(std::move(b)), sheet_(std::move(ws)), area_(a) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "Interior"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Worksheet> sheet_;
  Area area_;
};

// Helpers shared by the objects.
ole::ObjectPtr makeRange(const State& s, const std::shared_ptr<Workbook>& b,
                         const std::shared_ptr<Worksheet>& ws, const Area& a);
// Cells(r, c), Range("A1:B2"), Range("A1", "B2"), Columns("A:C"), Columns(3), Rows(2):
// the area within `within` (the whole sheet for a sheet's members); nullopt when refused.
std::optional<Area> cellsArea(const ole::Args& args, const Area& within);
std::optional<Area> rangeArea(const ole::Args& args, const Area& within);
std::optional<Area> columnsArea(const ole::Args& args, const Area& within);
std::optional<Area> rowsArea(const ole::Args& args, const Area& within);

// A uniform property of every cell of an area: the value when all cells agree, an empty
// value (the spreadsheet's Null) when they differ.
ole::Value uniform(const Worksheet& ws, const Area& a,
                   const std::function<ole::Value(const Style&)>& get);

}  // namespace sheet
