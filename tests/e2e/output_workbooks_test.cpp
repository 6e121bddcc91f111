// orvex01 run for the workbooks of the OUTPUT table (usage change, ration costing, grouped
// solutions, weighted cost) in temporary data folders; each Book1.xlsx is read back whole by
// our reader and checked by openpyxl; the empty-table workbooks are opened by LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/sheet/read/workbook_reader.h"
#include "platform/text/cp1252.h"
#include "tests/e2e/output_fixtures.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/support/office_tools.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif

namespace {

using sheetread::CellData;
using text::ansi;
using text::fixed;

// One expected cell: ref is a name such as "A3", text is compared for Text and Error cells, number
// for Number cells, and formula is kept without a leading "=". A null format means the number
// format is not compared.
struct Want {
  std::string ref;
  CellData::Kind kind = CellData::Kind::Text;
  std::string text;  // Text and Error
  double number = 0;
  std::string formula;
  const char* format = nullptr;  // checked when given
};

// Builds a text expectation with no formula and no format, so the cell may carry any number format
// but must have no formula.
Want T(const std::string& ref, const std::string& text) {
  return {ref, CellData::Kind::Text, text, 0, "", nullptr};
}
// Builds a numeric expectation whose text is empty. The formula defaults to none, and expectSheet
// then requires the cell to have no formula. A null format skips the format check, as for the
// difference column E in UsageChange.
Want N(const std::string& ref, double number, const char* format, const std::string& formula = "") {
  return {ref, CellData::Kind::Number, "", number, formula, format};
}

// The complete expectation for the first sheet. Widths are (1-based column, width) pairs in the
// order the reader lists them, and merges are compared whole, in order.
struct Sheet {
  std::vector<Want> cells;
  std::vector<std::pair<int, double>> widths;
  std::vector<sheetread::Range> merges;
};

// The complex and company names padded to 25 characters. Every report heading here expects them
// after its label.
const std::string kComplejo = fixed(e2e::kOutputComplex, 25);
const std::string kEmpresa = fixed(e2e::kOutputCompany, 25);

// Every cell of the first sheet is wanted and every wanted cell is there as wanted; widths
// and merges are exactly those wanted.
void expectSheet(const std::string& path, const Sheet& want) {
  // The reader reports its failure reason here, and the reason is printed if the book is missing.
  std::string why;
  const auto book = sheetread::readWorkbook(path, &why);
  ASSERT_TRUE(book) << why;
  // Only the first sheet is checked, and it must exist for front() to be valid.
  const sheetread::SheetData& sheet = book->sheets.front();
  std::map<std::string, CellData> got;
  for (const CellData& c : sheet.cells) {
    // Empty cells are dropped, so cells the reader lists without content never count as unexpected
    // in the final pass.
    if (c.kind != CellData::Kind::Empty) got[e2e::cellName(c.row, c.col)] = c;
  }
  // Records which refs were wanted, for the unexpected-cell pass. The pointers stay valid because
  // want.cells is not changed while this runs.
  std::map<std::string, const Want*> wanted;
  for (const Want& w : want.cells) {
    // Every failure inside the loop names the cell it belongs to.
    SCOPED_TRACE(w.ref);
    wanted[w.ref] = &w;
    const auto it = got.find(w.ref);
    if (it == got.end()) {
      ADD_FAILURE() << "no cell";
      // A missing cell is one failure, and the remaining wanted cells are still checked.
      continue;
    }
    const CellData& c = it->second;
    if (w.kind == CellData::Kind::Error) {
      // The cached error value may be stored as an error or as its text.
      EXPECT_TRUE(c.kind == CellData::Kind::Error || c.kind == CellData::Kind::Text);
    } else {
      EXPECT_EQ(c.kind, w.kind);
    }
    // Numbers match within 1e-9. Text and Error expectations compare text, so an Error want with
    // "#DIV/0!" needs that text from the reader whichever kind it stored.
    if (w.kind == CellData::Kind::Number) {
      EXPECT_NEAR(c.number, w.number, 1e-9);
    } else {
      EXPECT_EQ(c.text, w.text);
    }
    // Compared even when the want has no formula, so a plain value must not come back as a
    // formula.
    EXPECT_EQ(c.formula, w.formula);
    if (w.format) {
      EXPECT_EQ(c.numberFormat, w.format);
    }
  }
  // This second pass makes the expectation exhaustive: any non-empty cell the test did not list
  // fails, including a stray blank text cell.
  for (const auto& [ref, c] : got) {
    EXPECT_TRUE(wanted.count(ref)) << "unexpected cell " << ref << " " << c.text << c.number;
  }
  // A count mismatch stops here, so the indexed loop below never reads past the end of the
  // reader's widths.
  ASSERT_EQ(sheet.columnWidths.size(), want.widths.size());
  for (std::size_t i = 0; i < want.widths.size(); ++i) {
    EXPECT_EQ(sheet.columnWidths[i].first, want.widths[i].first);
    EXPECT_NEAR(sheet.columnWidths[i].second, want.widths[i].second, 0.01);
  }
  // Range equality covers both corners and the order of the merges.
  EXPECT_EQ(sheet.merges, want.merges);
}

// openpyxl finds the formulas with their cached values, the widths and the active cell.
void expectIndependently(const std::string& path, const Sheet& want) {
  std::string why;
  // An independent reader, used as a cross-check on what our own reader found.
  const auto styled = e2e::readWithOpenpyxl(path, why);
  ORVEX_REQUIRE_READ(styled, why);
  // Anything left in why after a successful read, such as a warning, fails the test.
  ASSERT_TRUE(why.empty()) << why;
  for (const Want& w : want.cells) {
    SCOPED_TRACE(w.ref);
    ASSERT_TRUE(styled->cells.count(w.ref));
    const e2e::StyledCell& cell = styled->cells.at(w.ref);
    // Formula and cached value are checked only for formula cells. The cached value comes back as
    // a string and is parsed with stod, so it must be numeric for Number wants.
    if (!w.formula.empty()) {
      EXPECT_EQ(cell.formula, "=" + w.formula);
      if (w.kind == CellData::Kind::Number) {
        EXPECT_NEAR(std::stod(cell.value), w.number, 1e-9);
      }
    }
    if (w.format) {
      EXPECT_EQ(cell.numberFormat, w.format);
    }
  }
  for (const auto& [column, width] : want.widths) {
    // Turns the 1-based column into a single letter: 1 gives "A", 10 gives "J". The workbooks here
    // use no column past Z.
    const std::string letter(1, static_cast<char>('A' + column - 1));
    ASSERT_TRUE(styled->widths.count(letter)) << letter;
    // The width tolerance here is looser than the 0.01 used in expectSheet.
    EXPECT_NEAR(styled->widths.at(letter), width, 0.8) << letter;
  }
  // Only the number of merged ranges is compared here; expectSheet checks the ranges themselves.
  EXPECT_EQ(styled->merges.size(), want.merges.size());
  // The workbook must open with A1 selected.
  EXPECT_EQ(styled->activeCell, "A1");
}

class OutputWorkbookTest : public ::testing::Test {
 protected:
  // Runs orvex01 for one report number with the given OUTPUT records and extra ini key/value
  // pairs. An empty failure string means the run succeeded. Exactly one workbook, Book1.xlsx, must
  // result.
  void produce(int reporte, const std::vector<demo::OutputRecord>& output,
               const std::vector<std::pair<std::string, std::string>>& ini = {}) {
    const std::string failure = e2e::runReport(ORVEX01_PATH, reporte, output, ini);
    ASSERT_EQ(failure, "");
    ASSERT_TRUE(std::filesystem::exists("Book1.xlsx"));
    EXPECT_FALSE(std::filesystem::exists("Book2.xlsx"));
  }
  // A fresh folder for each test. Its path also holds the LibreOffice profile and the PDFs.
  e2e::TempFolder folder{"output_workbooks"};
};

// Numbers the widths from column 1: widths({6, 25}) gives {(1, 6), (2, 25)}.
std::vector<std::pair<int, double>> widths(std::initializer_list<double> w) {
  std::vector<std::pair<int, double>> out;
  int column = 0;
  for (const double v : w) out.emplace_back(++column, v);
  return out;
}

// ---- usage change ----

TEST_F(OutputWorkbookTest, UsageChange) {
  // Report 9 is the usage change. The ini pairs supply the ingredient-type labels shown in column
  // B of each type heading.
  produce(9, e2e::usageChangeOutput(), e2e::usageChangeLabels());
  Sheet s;
  s.cells = {T("A3", "Complejo: " + kComplejo), T("A4", "Empresa: " + kEmpresa)};
  const char* rationHeadings[] = {"Cod.",           "Ración",       "Fecha-Vers.",   "Costo Actual",
                                  "Costo Anterior", "Prod. Actual", "Prod. Anterior"};
  // Seven ration headings in row 7, A to G. ansi turns the UTF-8 literals into the Windows-1252
  // bytes the reader returns.
  for (int c = 0; c < 7; ++c)
    s.cells.push_back(T(e2e::cellName(7, c + 1), ansi(rationHeadings[c])));
  // Appends one ration row: code, name padded to 35, date-and-version text, current and previous
  // cost in money format, then current and previous production.
  const auto ration = [&](int row, double code, const std::string& name, const std::string& when,
                          double c1, double c2, double p1, double p2) {
    const std::string r = std::to_string(row);
    s.cells.insert(s.cells.end(),
                   {N("A" + r, code, "###0"), T("B" + r, fixed(name, 35)), T("C" + r, when),
                    N("D" + r, c1, "$###,##0.00"), N("E" + r, c2, "$###,##0.00"),
                    N("F" + r, p1, "###,###,##0"), N("G" + r, p2, "###,###,##0")});
  };
  // An undated version shows blank date slashes followed by its version letter, with all figures
  // zero.
  ration(8, 1, e2e::longRationName(), "  /  /    A", 0, 0, 0, 0);
  ration(9, 3, "Iniciador pollos", "15/03/24  B", 1234.5, 1100.25, 12000, 11500);
  const char* typeHeadings[] = {"Consumo Actual", "Consumo Anterir", "Diferencia",
                                "Costo Actual",   "Costo Anterior",  "Diferencia",
                                "Precio Actual",  "Precio Anterior"};
  // A type heading is "Cod." in A, the label in B, then the eight headings in C to J. With an
  // empty label no B cell is expected at all, so a written blank text would fail as unexpected.
  const auto heading = [&](int row, const std::string& label) {
    s.cells.push_back(T(e2e::cellName(row, 1), "Cod."));
    if (!label.empty()) s.cells.push_back(T(e2e::cellName(row, 2), label));
    for (int c = 0; c < 8; ++c) s.cells.push_back(T(e2e::cellName(row, c + 3), typeHeadings[c]));
  };
  // Appends one ingredient row. E holds the formula C-D with the difference as its cached value,
  // and no format is checked there. H holds the cost difference c1 - c2 as a plain number. Row 13
  // caches 12345.5 - 12500 = -154.5 in E13.
  const auto ingredient = [&](int row, double code, const std::string& name, double u1, double u2,
                              double c1, double c2, double p1, double p2) {
    const std::string r = std::to_string(row);
    s.cells.insert(
        s.cells.end(),
        {N("A" + r, code, "###0"), T("B" + r, fixed(name, 35)), N("C" + r, u1, "##,###,##0.00"),
         N("D" + r, u2, "##,###,##0.00"), N("E" + r, u1 - u2, nullptr, "C" + r + "-D" + r),
         N("F" + r, c1, "$###,###,##0"), N("G" + r, c2, "$###,###,##0"),
         N("H" + r, c1 - c2, "$###,###,##0"), N("I" + r, p1, "$###,##0.0000"),
         N("J" + r, p2, "$###,##0.0000")});
  };
  // Each heading sits three rows below the last row of the previous block. Heading 12 has
  // ingredients in rows 13 and 14, so the next heading is at 17; a heading with no ingredients,
  // like 17, is followed by one at 20.
  heading(12, "Forrajes");
  ingredient(13, 2, "Harina de soja", 12345.5, 12500, 12345, 13000, 0.4125, 0.39);
  ingredient(14, 5, ansi("Maíz molido"), 12.5, 10, 1500, 1200, 0.2, 0.18);
  heading(17, "Granos");
  heading(20, "");  // no "tipoing3" key
  ingredient(21, 7, e2e::longIngredientName(), 10, 12.5, 1200, 1500, 1.5, 1.25);
  heading(24, "Concentrados proteicos");
  heading(27, "Aditivos");
  heading(30, "Minerales");
  ingredient(31, 9, "Sal", 0.5, 0.5, 0, 0, 0, 0);
  // Ten widths, for columns A to J.
  s.widths = widths({6, 25, 14, 14, 14, 14, 14, 14, 14, 14});
  expectSheet("Book1.xlsx", s);
  expectIndependently("Book1.xlsx", s);
}

// ---- ration costing ----

TEST_F(OutputWorkbookTest, RationCosting) {
  // Report 10 is ration costing and needs no extra ini keys.
  produce(10, e2e::rationCostingOutput());
  const std::string noDate = "  /  /    ";
  Sheet s;
  // Both ends of the date range are expected as blank dates.
  s.cells = {T("A1", "COSTEO DE RACIONES"),
             T("A3", "Complejo " + kComplejo),
             T("A4", "Empresa " + kEmpresa),
             T("A6", "Rango de Fechas: " + noDate + "  " + noDate),
             T("A7", "Fecha"),
             T("B7", "V."),
             T("C7", ansi("Ración")),
             T("E7", ansi("Producción")),
             T("F7", ansi("Costo Histórico")),
             T("G7", ansi("Costo Reposición"))};
  // Appends one version row: date text, version letter, ration code, name padded to 35,
  // production, historic cost and replacement cost.
  const auto version = [&](int row, const std::string& date, const std::string& letter,
                           double ration, const std::string& name, double production,
                           double historic, double replacement) {
    const std::string r = std::to_string(row);
    s.cells.insert(
        s.cells.end(),
        {T("A" + r, date), T("B" + r, letter), N("C" + r, ration, "###0"),
         T("D" + r, fixed(name, 35)), N("E" + r, production, "###,###,##0"),
         N("F" + r, historic, "$##,###,##0.00"), N("G" + r, replacement, "$##,###,##0.00")});
  };
  // The expected rows put the undated version first, then dated ones in ascending order, with
  // versions A before C within the same date.
  version(8, "  /  /  ", "B", 7, "X", 0, 0, 0);
  version(9, "10/01/24", "B", 5, "Cinco", 500, 10, 11);
  version(10, "15/03/24", "A", 1, e2e::longRationName(), 1234567, 0, 98765.43);
  version(11, "15/03/24", "C", 2, ansi("Ración dos"), 15000, 1234.5, 1300);
  s.widths = widths({9, 3, 6, 25, 12, 18, 18});
  // The title is merged across A1:G1, written as {first row, first column, last row, last column}.
  s.merges = {{1, 1, 1, 7}};
  expectSheet("Book1.xlsx", s);
  expectIndependently("Book1.xlsx", s);
}

// ---- grouped solutions ----

Sheet groupedFrame(int totalsRow, const std::vector<std::string>& first,
                   const std::vector<std::string>& last) {
  // The layout shared by the filled and the empty grouped-solutions workbooks: headings, the
  // ingredient title block at row 7, Totales and Costos at totalsRow and the row after it, and the
  // nutrient title block four rows below the totals.
  Sheet s;
  s.cells = {T("A3", "Complejo: " + kComplejo), T("A4", "Empresa: " + kEmpresa),
             T("A5", "Lista de Soluciones Agrupadas")};
  // A title takes two rows. The first holds the block name merged over A:B and "Raciones" merged
  // over C:G. The second holds Cod., Nombre, the five ration names in C to G, and "Promedios" in
  // H.
  const auto title = [&](int row, const char* name, const std::vector<std::string>& names) {
    const std::string r = std::to_string(row), h = std::to_string(row + 1);
    s.cells.insert(s.cells.end(), {T("A" + r, name), T("C" + r, "Raciones"), T("A" + h, "Cod."),
                                   T("B" + h, "Nombre"), T("H" + h, "Promedios")});
    // The first three ration names are padded to 35 characters, the last two to 60.
    const std::size_t widthOf[] = {35, 35, 35, 60, 60};
    for (int i = 0; i < 5; ++i) {
      s.cells.push_back(T(e2e::cellName(row + 1, 3 + i), fixed(names[std::size_t(i)], widthOf[i])));
    }
    s.merges.push_back({row, 1, row, 2});
    s.merges.push_back({row, 3, row, 7});
  };
  title(7, "Ingredientes", first);
  s.cells.push_back(T("A" + std::to_string(totalsRow), "Totales"));
  s.cells.push_back(T("A" + std::to_string(totalsRow + 1), "Costos"));
  // With totalsRow 11 the nutrient title is at row 15, its headings at 16 and its first figures at
  // 17.
  title(totalsRow + 4, "Nutrientes", last);
  s.widths = widths({6, 20, 20, 20, 20, 20, 20, 12});
  return s;
}

// Appends a figure row: code, name padded to 25, then the values from column C onward, all with
// one format. Six values fill C to H, and the last one falls under "Promedios".
void figureRow(Sheet& s, int row, double code, const std::string& name,
               std::initializer_list<double> values, const char* format) {
  const std::string r = std::to_string(row);
  s.cells.push_back(N("A" + r, code, "###0"));
  s.cells.push_back(T("B" + r, fixed(name, 25)));
  int column = 3;
  for (const double v : values) s.cells.push_back(N(e2e::cellName(row, column++), v, format));
}

TEST_F(OutputWorkbookTest, GroupedSolutions) {
  produce(11, e2e::groupedSolutionsOutput());
  Sheet s = groupedFrame(
      11,
      {ansi("Ración de pollitos inicio"), "Pollitos", "Ponedoras", ansi("Recría"), "Engorde final"},
      {"Ultima", "", "Tercera", "Cuarta", "Quinta"});
  // H is the mean of the five ration values, zeros included: (60 + 10.5 + 0 + 25 + 1234.5) / 5 =
  // 266.
  figureRow(s, 9, 4, ansi("Maíz"), {60, 10.5, 0, 25, 1234.5, 266}, "###,##0.000");
  figureRow(s, 10, 7, "", {40, 0, 0, 0, 0, 8}, "###,##0.000");  // not an ingredient of complex 1
  // Each column C to H is a SUM over rows 9 and 10 with its cached total. For H that is 266 + 8 =
  // 274.
  const double sums[] = {100, 10.5, 0, 25, 1234.5, 274};
  for (int i = 0; i < 6; ++i) {
    // Column letters C to H, used to build both the ref and the range.
    const std::string L(1, static_cast<char>('C' + i));
    s.cells.push_back(N(L + "11", sums[i], "###,##0.000", "SUM(" + L + "9:" + L + "10)"));
  }
  const double costs[] = {110.5, 210, 0, 410, 510};  // of ingredient 7, the last one
  // The Costos row fills C to G only, with no average in H.
  for (int i = 0; i < 5; ++i)
    s.cells.push_back(N(e2e::cellName(12, 3 + i), costs[i], "$###,###,##0.00"));
  figureRow(s, 17, 1, ansi("Proteína bruta"), {18.25, 20, 0, 0, 0, 7.65}, "###,###,##0.0000");
  // Nutrient 99 expects an empty name padded to 25; its mean is (1+2+3+4+5)/5 = 3.
  figureRow(s, 18, 99, "", {1, 2, 3, 4, 5, 3}, "###,###,##0.0000");
  expectSheet("Book1.xlsx", s);
  expectIndependently("Book1.xlsx", s);
}

// ---- weighted cost ----

TEST_F(OutputWorkbookTest, WeightedCost) {
  // Report 12 is the weighted cost.
  produce(12, e2e::weightedCostOutput());
  // Money values and tonnages use two decimals; prices and ingredient tonnes use four.
  const char* money = "###,###,##0.00";
  const char* fine = "###,###,##0.0000";
  Sheet s;
  s.cells = {T("A3", "Complejo: " + kComplejo), T("A4", "Empresa: " + kEmpresa),
             T("A5", "Reporte de Costos Ponderados")};
  const char* rationHeadings[] = {"Cod.",     "Ración",    "Kg./Batch",
                                  "Tn.Prod.", "Costo/Tn.", "Costo Total"};
  for (int c = 0; c < 6; ++c)
    s.cells.push_back(T(e2e::cellName(7, c + 1), ansi(rationHeadings[c])));
  // Appends one ration row. F is the formula (D*E) with the product cached: 40 * 250 = 10000 for
  // row 8, and 60 * 200 = 12000 for row 9.
  const auto ration = [&](int row, double code, const char* name, double kg, double tn,
                          double costTn) {
    const std::string r = std::to_string(row);
    s.cells.insert(s.cells.end(),
                   {N("A" + r, code, "###0"), T("B" + r, fixed(name, 35)),
                    N("C" + r, kg, "###,###,##0"), N("D" + r, tn, money), N("E" + r, costTn, money),
                    N("F" + r, tn * costTn, money, "(D" + r + "*E" + r + ")")});
  };
  ration(8, 1, "Inicio", 1000, 40, 250);
  ration(9, 2, "Engorde", 2000, 60, 200);
  // Only D and F are totalled: 40 + 60 = 100 tonnes and 10000 + 12000 = 22000.
  s.cells.insert(s.cells.end(), {T("A10", "Totales"), N("D10", 100, money, "SUM(D8:D9)"),
                                 N("F10", 22000, money, "SUM(F8:F9)")});
  const char* ingredientHeadings[] = {"Cod.", "Ingrediente", "Precio/Kg.", "Toneladas",
                                      "%",    "Costo Total", "% Costo"};
  // The ingredient headings sit three rows below the ration totals.
  for (int c = 0; c < 7; ++c) s.cells.push_back(T(e2e::cellName(13, c + 1), ingredientHeadings[c]));
  // Appends one ingredient row. Every figure is a plain number with no formula, in the price,
  // tonnage or money format.
  const auto ingredient = [&](int row, double code, const std::string& name, double price,
                              double tn, double pct, double cost, double costPct) {
    const std::string r = std::to_string(row);
    s.cells.insert(s.cells.end(),
                   {N("A" + r, code, "###0"), T("B" + r, fixed(name, 35)), N("C" + r, price, fine),
                    N("D" + r, tn, fine), N("E" + r, pct, money), N("F" + r, cost, money),
                    N("G" + r, costPct, money)});
  };
  // E is the tonnage share of the 100-tonne total, 30 %. G is the cost share, 6000 / 21000 = 28.57
  // %.
  ingredient(14, 1, ansi("Maíz"), 0.2, 30, 30, 6000, 28.57);
  ingredient(15, 3, "Soja", 0.2143, 70, 70, 15000, 71.43);
  // F18 divides the ingredient cost total by the tonnage total: 21000 / 100 = 210.
  s.cells.insert(s.cells.end(), {T("A16", "Totales"), N("D16", 100, money, "SUM(D14:D15)"),
                                 N("F16", 21000, money, "SUM(F14:F15)"),
                                 T("A18", ansi("Costo Ponderado de Producción")),
                                 N("F18", 210, money, "(F16/D16)")});
  s.widths = widths({6, 20, 14, 14, 14, 14, 14});
  expectSheet("Book1.xlsx", s);
  expectIndependently("Book1.xlsx", s);
}

// ---- the empty table ----

Sheet emptyGrouped() {
  // With no ingredients, the totals sit right under the headings of row 8, at row 9. Costos is at
  // row 10 and the nutrient title at row 13.
  Sheet s = groupedFrame(9, {"", "", "", "", ""}, {"", "", "", "", ""});
  // No ingredient rows: the totals are plain zeros, never a sum that takes in its own cell.
  for (int c = 3; c <= 8; ++c) s.cells.push_back(N(e2e::cellName(9, c), 0, "###,##0.000"));
  // Costos row zeros in C to G, with no average column.
  for (int c = 3; c <= 7; ++c) s.cells.push_back(N(e2e::cellName(10, c), 0, "$###,###,##0.00"));
  return s;
}

// The weighted-cost layout with no records: ration totals at row 8, ingredient headings three rows
// lower at 11, their totals at 12, and the weighted cost at 14.
Sheet emptyWeighted() {
  const char* money = "###,###,##0.00";
  Sheet s;
  s.cells = {T("A3", "Complejo: " + kComplejo), T("A4", "Empresa: " + kEmpresa),
             T("A5", "Reporte de Costos Ponderados")};
  const char* rationHeadings[] = {"Cod.",     "Ración",    "Kg./Batch",
                                  "Tn.Prod.", "Costo/Tn.", "Costo Total"};
  for (int c = 0; c < 6; ++c)
    s.cells.push_back(T(e2e::cellName(7, c + 1), ansi(rationHeadings[c])));
  const char* ingredientHeadings[] = {"Cod.", "Ingrediente", "Precio/Kg.", "Toneladas",
                                      "%",    "Costo Total", "% Costo"};
  for (int c = 0; c < 7; ++c) s.cells.push_back(T(e2e::cellName(11, c + 1), ingredientHeadings[c]));
  // Kept as the formula (F12/D12). Its cached value is the division error because D12 is 0, and
  // expectSheet accepts it stored as an error or as text.
  Want divide{"F14", CellData::Kind::Error, "#DIV/0!", 0, "(F12/D12)", money};
  // The empty totals are plain zeros, with no SUM formula to check.
  s.cells.insert(s.cells.end(), {T("A8", "Totales"), N("D8", 0, money), N("F8", 0, money),
                                 T("A12", "Totales"), N("D12", 0, money), N("F12", 0, money),
                                 T("A14", ansi("Costo Ponderado de Producción")), divide});
  s.widths = widths({6, 20, 14, 14, 14, 14, 14});
  return s;
}

// Without records both workbooks keep their layout; office software opens them without a
// circular reference, the weighted cost showing the division error.
TEST_F(OutputWorkbookTest, EmptyTableWorkbooksOpenInOfficeSoftware) {
  // Each Book1.xlsx is renamed after its check. This leaves both files for the conversion, and the
  // next run's check of Book1.xlsx applies to a fresh file.
  produce(11, {});
  expectSheet("Book1.xlsx", emptyGrouped());
  std::filesystem::rename("Book1.xlsx", "grouped.xlsx");
  produce(12, {});
  expectSheet("Book1.xlsx", emptyWeighted());
  std::filesystem::rename("Book1.xlsx", "weighted.xlsx");

  // The office part needs both the libreoffice and pdftotext commands. missingCommands lists the
  // absent ones.
  ORVEX_REQUIRE_TOOLS(test_support::missingCommands({"libreoffice", "pdftotext"}));
  std::string out;
  // The conversion is limited to 180 seconds and uses a LibreOffice profile inside the temporary
  // folder. Both workbooks are converted in one call, into grouped.pdf and weighted.pdf in that
  // folder.
  ASSERT_EQ(e2e::runCommand("timeout 180 libreoffice --headless -env:UserInstallation=file://" +
                                folder.path() + "/lo-profile --convert-to pdf --outdir " +
                                folder.path() + " grouped.xlsx weighted.xlsx 2>&1",
                            &out),
            0)
      << out;
  for (const char* name : {"grouped", "weighted"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(e2e::runCommand(std::string("pdftotext -layout ") + name + ".pdf - 2>&1", &out), 0)
        << out;
    // Both PDFs must still show the Totales label.
    EXPECT_NE(out.find("Totales"), std::string::npos) << out;
    EXPECT_EQ(out.find("Err:522"), std::string::npos) << out;  // circular reference
    // Neither PDF may show this LibreOffice error either.
    EXPECT_EQ(out.find("Err:523"), std::string::npos) << out;
  }
  // After the loop, out holds only the weighted PDF's text, so the division error is looked for
  // there.
  EXPECT_NE(out.find("#DIV/0!"), std::string::npos) << out;
}

}  // namespace
