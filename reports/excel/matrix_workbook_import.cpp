// Report 93: the fixed workbook "matrizcl.xls" (nutrient codes and names across, ingredients
// down) added to the complex: first the nutrients it lacks, then, unless the user ends the
// program in the "Stop" box, one new ingredient per row with codes from 2004 up.
#include "app/report_procedures.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "platform/ui/stop.h"
#include "reports/data/matrix_import.h"
#include "reports/data/matrix_text.h"
#include "reports/excel/nutrient_matrix_transfers.h"
#include "reports/excel/routines.h"
#include "reports/excel/workbook_cells.h"

namespace reports::excel {

namespace {

constexpr std::string_view kCaption = "Matrix workbook import";
constexpr std::string_view kWorkbook = "matrizcl.xls";
constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 98;
constexpr int kFirstRow = 4;
constexpr int kLastRow = 277;
constexpr int kCodeBase = 2000;
constexpr int kNameWidth = 25;

void warn(const std::string& text) {
  importMessage(kCaption, text);
}

std::string quotedText(const std::string& t) {
  return "\"" + t + "\"";
}

void nutrients(office::MSEXCELCLASS& x, data::MatrixImport& import) {
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    const std::string codeText = readCell(x, 1, c);
    const data::CellCode code = data::cellCode(codeText);
    if (code.kind == data::CellCode::Kind::None) continue;
    if (code.kind == data::CellCode::Kind::Refused) {
      warn("The nutrient code " + quotedText(codeText) + " in cell " + cellName(1, c) +
           " is not a code from 1 to 32767: the column was not imported.");
      import.leftOut();
      continue;
    }
    if (import.hasNutrient(code.code)) continue;
    import.at("cell " + cellName(1, c) + ", nutrient " + text::numberText(std::int64_t{code.code}));
    import.addNutrient(code.code, text::fixed(readCell(x, 2, c), kNameWidth));
  }
}

void values(office::MSEXCELCLASS& x, data::MatrixImport& import, int row, std::int16_t ingredient) {
  for (int c = kFirstColumn; c <= kLastColumn; ++c) {
    const std::string t = readCell(x, row, c);
    const auto v = data::cellValue(t);
    if (!v) {
      if (!text::clip(t).empty()) {
        warn("The value " + quotedText(t) + " in cell " + cellName(row, c) +
             " is not a number: it was not imported.");
        import.leftOut();
      }
      continue;
    }
    if (*v == 0) continue;
    const data::CellCode code = data::cellCode(readCell(x, 1, c));
    // Refused codes were told about with the nutrients.
    if (code.kind != data::CellCode::Kind::Code) continue;
    import.at("cell " + cellName(row, c) + ", ingredient " +
              text::numberText(std::int64_t{ingredient}) + ", nutrient " +
              text::numberText(std::int64_t{code.code}));
    import.addValue(ingredient, code.code, *v);
  }
}

void ingredients(office::MSEXCELCLASS& x, data::MatrixImport& import) {
  for (int r = kFirstRow; r <= kLastRow; ++r) {
    const std::string name = readCell(x, r, 1);
    // A row without a name holds no ingredient.
    if (text::clip(name).empty()) continue;
    const auto code = static_cast<std::int16_t>(r + kCodeBase);
    import.at("cell " + cellName(r, 1) + ", ingredient " + text::numberText(std::int64_t{code}));
    // An ingredient that was not stored gets none of the row's contents: they would land on
    // the ingredient that already has the code.
    if (!import.addIngredient(code, text::fixed(name, kNameWidth))) continue;
    values(x, import, r, code);
  }
}

}  // namespace

bool importMatrixWorkbook(office::MSEXCELCLASS& x, const data::ReportTables& tables,
                          std::int16_t complex) {
  if (!openToImport(x, kWorkbook, kCaption)) return false;
  data::MatrixImport import(tables, complex, warn);
  if (!import.begin()) return false;
  try {
    nutrients(x, import);
    // The new nutrients are on disk before the user may end the program.
    if (!import.endNutrients()) return false;
    ui::stop();
    ingredients(x, import);
  } catch (const CellNotRead& e) {
    import.stop("The cell " + cellName(e.row, e.column) + " could not be read");
    return false;
  } catch (const data::WriteFailed& e) {
    import.stop("The changes to " + e.table + " could not be written (" + e.reason + ")");
    return false;
  }
  if (!import.end()) return false;
  warn(import.summary());
  return true;
}

void EXCEL93(Context& context) {
  if (!importMatrixWorkbook(context.excel, context.tables(), context.globals.selectComplejo)) {
    app::noteReportFailed();
  }
}

}  // namespace reports::excel
