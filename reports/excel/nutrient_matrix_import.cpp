// Report 92: a workbook in the layout of the nutrient matrix export, named by the key
// "planilla" of velm.ini, stored into the complex's nutrients, ingredients and contents.
#include "app/report_procedures.h"
#include "platform/runtime/ini.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"
#include "reports/data/matrix_import.h"
#include "reports/data/matrix_text.h"
#include "reports/excel/nutrient_matrix_transfers.h"
#include "reports/excel/routines.h"
#include "reports/excel/workbook_cells.h"

namespace reports::excel {

namespace {

// The caption titles every message of this import, through warn.
constexpr std::string_view kCaption = "Nutrient matrix import";
constexpr int kFirstRow = 5;  // nutrient code k is on row k + 4
constexpr int kNameWidth = 25;
// The path read from velm.ini is passed through text::fixed at this width before the workbook is
// opened.
constexpr std::size_t kRutaWidth = 120;

// The same function serves the messages of this file and, through the constructor, those of
// MatrixImport.
void warn(const std::string& text) {
  importMessage(kCaption, text);
}

std::string quotedText(const std::string& t) {
  return "\"" + t + "\"";
}

// A nutrient row is named only when its name cell, taken at 25 characters and clipped, is
// non-blank. The name is then read again and passed to nameNutrient.
void nutrients(office::MSEXCELCLASS& x, data::MatrixImport& import) {
  for (int k = 1; k <= data::kMatrixNutrients; ++k) {
    const int row = k + kFirstRow - 1;
    if (text::clip(text::fixed(readCell(x, row, 2), kNameWidth)).empty()) continue;
    import.at("cell " + cellName(row, 2) + ", nutrient " + text::numberText(std::int64_t{k}));
    import.nameNutrient(static_cast<std::int16_t>(k), readCell(x, row, 2));
  }
}

// For each nutrient row of an ingredient column, a non-blank cell that is not a number is reported
// and counted as left out. Blank cells and zeros are skipped, so a zero never becomes a stored
// content.
void values(office::MSEXCELCLASS& x, data::MatrixImport& import, std::int32_t column,
            std::int16_t ingredient) {
  for (int k = 1; k <= data::kMatrixNutrients; ++k) {
    const int row = k + kFirstRow - 1;
    const std::string t = readCell(x, row, column);
    const auto v = data::cellValue(t);
    if (!v) {
      if (!text::clip(t).empty()) {
        warn("The value " + quotedText(t) + " in cell " + cellName(row, column) +
             " is not a number: it was not imported.");
        import.leftOut();
      }
      continue;
    }
    if (*v == 0) continue;
    import.at("cell " + cellName(row, column) + ", ingredient " +
              text::numberText(std::int64_t{ingredient}) + ", nutrient " +
              text::numberText(std::int64_t{k}));
    import.storeValue(ingredient, static_cast<std::int16_t>(k), *v);
  }
}

// The columns are walked from C rightward.
void ingredients(office::MSEXCELCLASS& x, data::MatrixImport& import) {
  // There is no last column: the walk ends only at the first column whose code cell holds no code,
  // or when an exception leaves.
  for (std::int32_t c = 3;; ++c) {
    const std::string codeText = readCell(x, 2, c);
    const data::CellCode code = data::cellCode(codeText);
    if (code.kind == data::CellCode::Kind::None) return;
    if (code.kind == data::CellCode::Kind::Refused) {
      // A code the table cannot hold would land on some other ingredient.
      warn("The ingredient code " + quotedText(codeText) + " in cell " + cellName(2, c) +
           " is not a code from 1 to 32767: the column was not imported.");
      import.leftOut();
      continue;
    }
    // Name and price are read only for a column whose code was accepted.
    const std::string name = readCell(x, 3, c);
    const std::string priceText = readCell(x, 4, c);
    const auto precio = data::cellValue(priceText);
    // A blank price raises no warning. In both cases precio is empty and goes to storeIngredient
    // that way.
    if (!precio && !text::clip(priceText).empty()) {
      warn("The price " + quotedText(priceText) + " in cell " + cellName(4, c) +
           " is not a number: the ingredient keeps its price.");
    }
    import.at("cell " + cellName(2, c) + ", ingredient " +
              text::numberText(std::int64_t{code.code}));
    // An ingredient that was not stored gets none of its contents.
    if (!import.storeIngredient(code.code, text::fixed(name, kNameWidth), precio)) continue;
    // The contents are read from the same column as the ingredient's code.
    values(x, import, c, code.code);
  }
}

}  // namespace

// The steps run in order: read the workbook path from section "parametros", key "planilla" of
// velm.ini (empty by default), open the workbook, begin the import, name the nutrients, store the
// ingredients with their contents, end the import and show its summary. Any step that fails
// returns false.
bool importNutrientMatrix(office::MSEXCELCLASS& x, const data::ReportTables& tables,
                          std::int16_t complex, std::string_view velmIni) {
  const std::string ruta =
      text::fixed(runtime::getIni("parametros", "planilla", "", velmIni), kRutaWidth);
  if (!openToImport(x, ruta, kCaption)) return false;
  data::MatrixImport import(tables, complex, warn);
  if (!import.begin()) return false;
  // A cell that cannot be read or a table that cannot be written ends the import through stop and
  // returns false, so end is not called.
  try {
    nutrients(x, import);
    ingredients(x, import);
  } catch (const CellNotRead& e) {
    import.stop("The cell " + cellName(e.row, e.column) + " could not be read");
    return false;
  } catch (const data::WriteFailed& e) {
    import.stop("The changes to " + e.table + " could not be written (" + e.reason + ")");
    return false;
  }
  // The summary is shown only when the import ended successfully.
  if (!import.end()) return false;
  warn(import.summary());
  return true;
}

// A false result is recorded as a failed report.
void EXCEL92(Context& context) {
  if (!importNutrientMatrix(context.excel, context.tables(), context.globals.selectComplejo,
                            context.velmIni)) {
    app::noteReportFailed();
  }
}

}  // namespace reports::excel
