#pragma once
// Members of worksheets and ranges that the remaining operations reach: page set-up, borders,
// row and column inserts, autofit, the automatic filter, replacing, saving and printing.
#include <memory>

#include "platform/sheet/objects.h"

namespace sheet {

class PageSetupObject : public ole::AutomationObject {
 public:
  PageSetupObject(std::shared_ptr<Workbook> b, std::shared_ptr<Worksheet> ws)
      : book_(std::move(b)), sheet_(std::move(ws)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return "PageSetup"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Worksheet> sheet_;
};

// Borders of a range: one edge by its index (7 left, 8 top, 9 bottom, 10 right, 11 inside
// vertical, 12 inside horizontal), or all of them when no index is given.
class BordersObject : public ole::AutomationObject {
 public:
  BordersObject(std::shared_ptr<Workbook> b, std::shared_ptr<Worksheet> ws, Area a,
                std::optional<int> index)
      : book_(std::move(b)), sheet_(std::move(ws)), area_(a), index_(index) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override;
  std::string typeName() const override { return index_ ? "Border" : "Borders"; }

 private:
  std::shared_ptr<Workbook> book_;
  std::shared_ptr<Worksheet> sheet_;
  Area area_;
  std::optional<int> index_;
};

// Range members: Insert, AutoFit, AutoFilter, Replace (whole cells), Locked.
ole::Result insertCells(Worksheet& ws, const Area& a, const ole::Args& args);
ole::Result autoFit(Worksheet& ws, const Area& a, bool columns);
ole::Result autoFilter(Worksheet& ws, const Area& a);
ole::Result replaceCells(Worksheet& ws, const Area& a, const ole::Args& args);

// Workbook and sheet files: SaveAs, closing the active window, printing the active sheet.
ole::Result saveAs(const std::shared_ptr<Workbook>& book, const ole::Args& args);
ole::Result closeWindow(AppState& state, const ole::Args& args);
ole::Result printOut(Workbook& book, Worksheet& ws, const ole::Args& args);

// The active window: Close.
class WindowObject : public ole::AutomationObject {
 public:
  explicit WindowObject(State s) : state_(std::move(s)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view, const ole::Args&, const ole::Value&) override { return false; }
  std::string typeName() const override { return "Window"; }

 private:
  State state_;
};

// Sheet protection: Protect(Password, DrawingObjects, Contents, Scenarios) and Unprotect.
ole::Result protectSheet(Worksheet& ws, const ole::Args& args);
ole::Result unprotectSheet(Worksheet& ws, const ole::Args& args);

// Application.Goto(Reference): a cell or range in A1 or R1C1 notation, of the active sheet or
// of a sheet named before "!", or a name the workbook defines, selected (and its sheet
// activated).
ole::Result goTo(const State& state, const ole::Args& args);

// A reference as an address gives it ("B3", "Costs!$A$1:$C$4", "R3C2", with or without a
// leading "="): its worksheet and area; nullopt when it names none.
std::optional<std::pair<std::shared_ptr<Worksheet>, Area>> reference(const Workbook& book,
                                                                     std::string_view text);
// A name the workbook may define: a letter, "_" or a backslash first, then letters, digits,
// "_", "." or backslashes; never something that reads as a cell address.
bool validDefinedName(std::string_view name);
// The name as Goto finds it: the active sheet's own first, then the workbook's.
const DefinedName* findName(const Workbook& book, std::string_view name);

// The workbook's names: Add(Name, RefersTo) and Count.
class NamesObject : public ole::AutomationObject {
 public:
  explicit NamesObject(std::shared_ptr<Workbook> b) : book_(std::move(b)) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override;
  bool put(std::string_view, const ole::Args&, const ole::Value&) override { return false; }
  std::string typeName() const override { return "Names"; }

 private:
  std::shared_ptr<Workbook> book_;
};

// Application.International: the en-US regional settings.
ole::Result international(const ole::Args& args);

}  // namespace sheet
