// Opening a file goes through the workbook readers, which tell the format by content.
#include "platform/sheet/book_io.h"
#include "platform/sheet/formula.h"

#include <filesystem>

#include "platform/sheet/read/workbook_reader.h"
#include "platform/sheet/sheet_objects.h"

namespace sheet {

// Builds a workbook from what the reader returns, or returns null with the reader's message left
// in error. The first sheet of the data fills the sheet the new workbook already holds at index 0,
// and each later one comes from addSheet.
std::shared_ptr<Workbook> openWorkbook(const std::string& path, std::string* error) {
  auto data = sheetread::readWorkbook(path, error);
  if (!data) return nullptr;
  auto book = std::make_shared<Workbook>(std::filesystem::path(path).filename().string());
  book->setCreated(false);
  book->path = path;
  for (std::size_t i = 0; i < data->sheets.size(); ++i) {
    const auto& sd = data->sheets[i];
    auto ws = i == 0 ? book->sheet(0) : book->addSheet(i);
    std::string name = sd.name;
    // A name the workbook refuses leaves the sheet with its existing name instead of failing the
    // open.
    if (book->validSheetName(name, ws.get())) ws->setName(name);
    for (const auto& c : sd.cells) {
      // Cells outside the sheet's row or column limits are dropped without notice.
      if (!validRow(c.row) || !validCol(c.col)) continue;
      CellValue v;
      switch (c.kind) {
        case sheetread::CellData::Kind::Number:
          v = CellValue::ofNumber(c.number);
          break;
        case sheetread::CellData::Kind::Text:
          v = CellValue::ofText(c.text);
          break;
        case sheetread::CellData::Kind::Boolean:
          // A boolean arrives in the number field, and any nonzero value reads as true.
          v = CellValue::ofBoolean(c.number != 0);
          break;
        case sheetread::CellData::Kind::Error:
          // Error text that errorFromText does not recognise becomes ErrorCode::Value.
          v = CellValue::ofError(errorFromText(c.text).value_or(ErrorCode::Value));
          break;
        case sheetread::CellData::Kind::Empty:
          break;
      }
      // The number format is applied even to Empty cells, so a formatted blank keeps its format.
      if (!c.numberFormat.empty())
        ws->restyleCell(c.row, c.col, [&](Style& s) { s.numberFormat = c.numberFormat; });
      if (c.formula.empty()) {
        ws->setValue(c.row, c.col, std::move(v));
        continue;
      }
      // A formula this evaluator cannot compute keeps the value the file stored for it.
      const auto a1 = formula::canonical(c.formula);
      // When canonical fails there is no tree, and the frozen formula keeps the file's own text.
      // Only a formula that is not evaluable keeps the stored value v.
      const auto ast = a1 ? formula::parse(*a1) : std::nullopt;
      if (ast && formula::evaluable(*ast))
        ws->setFormula(c.row, c.col, *a1);
      else
        ws->setFrozenFormula(c.row, c.col, a1.value_or(c.formula), std::move(v));
    }
    for (const auto& [col, width] : sd.columnWidths)
      if (validCol(col)) ws->setColumnWidth(col, width);
    for (const auto& m : sd.merges)
      if (validRow(m.r1) && validRow(m.r2) && validCol(m.c1) && validCol(m.c2))
        ws->merge(Area::of(m.r1, m.c1, m.r2, m.c2));
  }
  // Names that refer to one area of a worksheet are kept; Goto reaches them.
  for (const auto& n : data->names) {
    // An empty scope means the whole workbook (null scope). A name scoped to a sheet the book
    // lacks is skipped, as is a name validDefinedName rejects.
    const auto scope = n.scope.empty() ? nullptr : book->sheetByName(n.scope);
    if (!validDefinedName(n.name) || (!n.scope.empty() && !scope)) continue;
    // A name whose refersTo text reference() cannot resolve is dropped.
    if (const auto target = reference(*book, n.refersTo))
      book->names.push_back(DefinedName{n.name, target->first, target->second, scope});
  }
  // markClean runs last, after every write made while loading.
  book->activate(0);
  book->markClean();
  return book;
}

}  // namespace sheet
