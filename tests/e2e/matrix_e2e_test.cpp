// orvex01 runs for the nutrient matrix workbook and its two imports in a temporary data folder:
// the workbook report 91 leaves, read back by our reader and openpyxl, then read into the tables
// by report 92; report 93 on the matrix workbook LibreOffice wrote as .xls and as .xlsx.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/text/cp1252.h"
#include "tests/e2e/held_run.h"
#include "tests/e2e/xlsx_dump.h"
#include "tests/reports/data/matrix_fixture.h"
#include "tests/support/office_tools.h"
#include "tools/data_set.h"

#ifndef ORVEX01_PATH
#error "the build names the orvex01 program"
#endif
#ifndef NO_LINK_LIBRARY
#error "the build names the library that takes hard links away"
#endif
#ifndef HOLD_WRITE_LIBRARY
#error "the build names the library that holds a write"
#endif
#ifndef MATRIX_DATA_DIR
#error "the build names the folder of the matrix workbooks"
#endif


namespace {

using matrix_test::IngredientTuple;
using matrix_test::NutrientTuple;
using matrix_test::ValueTuple;
using sheetread::CellData;

std::string ansi(const char* utf8) {
  return text::ansi(utf8);
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A workbook package of one sheet made of the parts given (`sheet` is the sheetData's inside;
// `strings` the shared-string items, if any; `entries` sheets all naming that one sheet part),
// for cases no office program would write.
void writeXlsx(const std::string& path, const std::string& sheet, const std::string& strings = "",
               int entries = 1) {
  std::string sheets;
  for (int i = 1; i <= entries; ++i)
    sheets += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) +
              "\" r:id=\"rId1\"/>";
  const std::string ns = "http://schemas.openxmlformats.org/";
  const std::map<std::string, std::string> parts = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types xmlns=\"" + ns +
           "package/2006/content-types\">"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
                          "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
                          "officeDocument/2006/relationships/officeDocument\" "
                          "Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<?xml version=\"1.0\"?><workbook xmlns=\"" + ns + "spreadsheetml/2006/main\" xmlns:r=\"" +
           ns + "officeDocument/2006/relationships\"><sheets>" + sheets + "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<?xml version=\"1.0\"?><Relationships xmlns=\"" + ns +
           "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + ns +
           "officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" +
           ns +
           "officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
           "</Relationships>"},
      {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet xmlns=\"" + ns +
                                       "spreadsheetml/2006/main\"><sheetData>" + sheet +
                                       "</sheetData></worksheet>"},
      {"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"" + ns +
                                   "spreadsheetml/2006/main\">" + strings + "</sst>"}};
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, content] : parts) {
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

std::string letters(int column) {
  std::string s;
  for (; column > 0; column = (column - 1) / 26) s.insert(s.begin(), char('A' + (column - 1) % 26));
  return s;
}

std::string textCell(int row, int column, const std::string& utf8) {
  return "<c r=\"" + letters(column) + std::to_string(row) + "\" t=\"inlineStr\"><is><t>" + utf8 +
         "</t></is></c>";
}
std::string numberCell(int row, int column, const std::string& value) {
  return "<c r=\"" + letters(column) + std::to_string(row) + "\"><v>" + value + "</v></c>";
}

// The sheet of a matrix workbook as the import of "planilla" reads it: nutrient k named in
// column B of row k + 4, ingredient codes from C2 on, their names in row 3 and prices in row 4.
// Ingredient i (from 0) has code 100 + i and content `value(i, k)` of nutrient k.
std::string matrixSheet(int ingredients, int nutrients,
                        const std::function<std::string(int, int)>& value) {
  std::map<int, std::string> rows;
  for (int i = 0; i < ingredients; ++i) {
    rows[2] += numberCell(2, 3 + i, std::to_string(100 + i));
    rows[3] += textCell(3, 3 + i, "Ing " + std::to_string(i));
  }
  for (int k = 1; k <= nutrients; ++k) {
    std::string& row = rows[k + 4];
    row += textCell(k + 4, 2, "Nut " + std::to_string(k));
    for (int i = 0; i < ingredients; ++i) row += numberCell(k + 4, 3 + i, value(i, k));
  }
  std::string out;
  for (const auto& [r, cells] : rows)
    out += "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
  return out;
}

// Complex 1 with `nutrients` nutrients (1..n) and no ingredient.
demo::DataSet nutrientsOnly(int nutrients) {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  d.parameters.ultComplejo = 1;
  for (int k = 1; k <= nutrients; ++k)
    d.nutrients.push_back({static_cast<std::int16_t>(k), "Nut " + std::to_string(k), "%"});
  return d;
}

// No content without its ingredient and nutrient; the tables read back (an empty read would
// prove nothing).
void expectNoOrphans() {
  const auto nutrients = matrix_test::nutrients();
  const auto ingredients = matrix_test::ingredients();
  ASSERT_FALSE(nutrients.empty());
  std::set<std::pair<int, int>> ingredientKeys;
  std::set<int> nutrientCodes;
  for (const auto& i : ingredients) ingredientKeys.insert({std::get<0>(i), std::get<1>(i)});
  for (const auto& n : nutrients) nutrientCodes.insert(std::get<0>(n));
  int orphans = 0;
  for (const auto& v : matrix_test::values())
    if (!ingredientKeys.count({std::get<0>(v), std::get<1>(v)}) ||
        !nutrientCodes.count(std::get<2>(v)))
      ++orphans;
  EXPECT_EQ(orphans, 0);
}

demo::MatrixValue content(std::int16_t ingredient, std::int16_t nutrient, double valor) {
  demo::MatrixValue v;
  v.complex = 1;
  v.ingredient = ingredient;
  v.nutrient = nutrient;
  v.valor = valor;
  return v;
}

// Complex 1 (the last one worked on) with ingredients 3 and 7; nutrient 3 is computed from 1 and
// 2, ingredient 7's nutrient 2 from a formula of its own; one record has nutrient code 0.
demo::DataSet fixture() {
  demo::DataSet d;
  d.complexes = {{1, "Norte", "Agro", 1000}};
  d.parameters.ultComplejo = 1;
  d.ingredients = {{1, 3, ansi("Maíz"), 88, 1, true, 0.25}, {1, 7, "Soja", 89, 2, true, 0.41}};
  d.nutrients = {{1, ansi("Proteína"), "%"}, {2, "Grasa", "%"}, {3, "Suma", "%"}};
  d.nutrientFormulas = {{3, "N1+N2"}};
  d.contentFormulas = {{1, 7, 2, "N1*0.05"}};
  d.matrix = {content(3, 1, 20), content(3, 2, 5),  content(3, 3, 999),
              content(3, 0, 55), content(7, 1, 44), content(7, 2, 1)};
  return d;
}

class MatrixE2eTest : public ::testing::Test {
 protected:
  void writeData() {
    std::string error;
    ASSERT_TRUE(demo::writeTables(fixture(), error)) << error;
  }
  // One run of orvex01 for `reporte`, with no terminal to answer the "Stop" box.
  // `before` goes in front of the command: variables, a preload, a limit.
  int run(int reporte, const std::string& planilla, std::string& out,
          const std::string& before = {}) {
    std::ofstream("velm.ini", std::ios::binary | std::ios::trunc)
        << "[parametros]\r\nreporte=" << reporte << "\r\nplanilla=" << planilla << "\r\n";
    return e2e::runCommand("XDG_CONFIG_HOME=\"$PWD/config\" " + before + std::string(ORVEX01_PATH) +
                               " </dev/null 2>&1",
                           &out);
  }
  // A preload for orvex01; a sanitizer build's runtime would otherwise refuse it.
  static std::string preload(const char* library) {
    return "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_PRELOAD=" +
           std::string(library) + " ";
  }

  e2e::TempFolder folder{"matrix"};
};

TEST_F(MatrixE2eTest, ExportedMatrixReadsBackAndImportsItsComputedValues) {
  writeData();
  std::string out;
  ASSERT_EQ(run(91, "", out), 0) << out;
  std::string why;
  const auto ours = e2e::readWithOurReader("Book1.xlsx", why);
  ASSERT_TRUE(ours) << why;
  const auto text = [&](const char* ref) {
    return ours->count(ref) ? ours->at(ref).text : std::string("(none)");
  };
  for (const char* ref : {"A1", "A5", "B5", "C2", "C3", "C4", "C5", "C7", "D2", "D6"}) {
    ASSERT_TRUE(ours->count(ref)) << ref << " missing\n" << out;
  }
  const auto number = [&](const char* ref) {
    return ours->count(ref) && ours->at(ref).kind == CellData::Kind::Number ? ours->at(ref).number
                                                                            : -12345.0;
  };
  EXPECT_EQ(text("A1"), "MATRIZ NUTRICIONAL");
  EXPECT_EQ(number("A5"), 1);
  EXPECT_EQ(number("A304"), 300);
  EXPECT_EQ(text("B5"), text::fixed(ansi("Proteína"), 25));
  EXPECT_FALSE(ours->count("B8"));
  EXPECT_EQ(number("C2"), 3);
  EXPECT_EQ(text("C3"), text::fixed(ansi("Maíz"), 25));
  EXPECT_EQ(number("C4"), 0.25);  // not overwritten by the nutrient-0 record
  EXPECT_EQ(number("C5"), 20);
  EXPECT_EQ(number("C7"), 25);
  EXPECT_EQ(ours->at("C7").formula, "C5+C6");
  EXPECT_EQ(number("D2"), 7);
  EXPECT_NEAR(number("D6"), 2.2, 1e-12);
  EXPECT_EQ(ours->at("D6").formula, "D5*0.05");

  const auto styled = e2e::readWithOpenpyxl("Book1.xlsx", why);
  ORVEX_REQUIRE_READ(styled, why);
  {
    ASSERT_TRUE(why.empty()) << why;
    for (const char* ref : {"A5", "B5", "C2", "C4", "C5", "C7"}) {
      ASSERT_TRUE(styled->cells.count(ref)) << ref << " missing for openpyxl";
    }
    EXPECT_EQ(styled->cells.at("A5").numberFormat, "##0");
    EXPECT_TRUE(styled->cells.at("A5").bold);
    EXPECT_EQ(styled->cells.at("C2").numberFormat, "#######0");
    EXPECT_EQ(styled->cells.at("C4").numberFormat, "$##,###,##0.0000");
    EXPECT_TRUE(styled->cells.at("C4").bold);
    EXPECT_FALSE(styled->cells.at("C5").bold);
    EXPECT_EQ(styled->cells.at("C7").numberFormat, "##,###,###,##0.0000");
    EXPECT_EQ(styled->cells.at("C7").formula, "=C5+C6");
    EXPECT_EQ(styled->cells.at("C7").value, "25");
    EXPECT_EQ(styled->cells.at("B5").value, text::toUtf8(text::fixed(ansi("Proteína"), 25)));
    for (const auto& [column, width] :
         {std::pair{"A", 10.0}, {"B", 20.0}, {"C", 10.0}, {"D", 10.0}}) {
      ASSERT_TRUE(styled->widths.count(column)) << column;
      EXPECT_NEAR(styled->widths.at(column), width, 0.8) << column;
    }
    EXPECT_EQ(styled->activeCell, "A1");
  }

  // The workbook read back leaves the tables as they were, but for the computed contents,
  // which are now stored as computed.
  const auto nutrients = matrix_test::nutrients();
  const auto ingredients = matrix_test::ingredients();
  ASSERT_EQ(run(92, "Book1.xlsx", out), 0) << out;
  EXPECT_EQ(matrix_test::nutrients(), nutrients);
  EXPECT_EQ(matrix_test::ingredients(), ingredients);
  const std::vector<ValueTuple> expected = {{1, 3, 0, 55}, {1, 3, 1, 20}, {1, 3, 2, 5},
                                            {1, 3, 3, 25}, {1, 7, 1, 44}, {1, 7, 2, 2.2}};
  const auto got = matrix_test::values();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(std::get<1>(got[i]), std::get<1>(expected[i])) << i;
    EXPECT_EQ(std::get<2>(got[i]), std::get<2>(expected[i])) << i;
    EXPECT_NEAR(std::get<3>(got[i]), std::get<3>(expected[i]), 1e-9) << i;
  }
  EXPECT_FALSE(std::filesystem::exists("Book2.xlsx")) << out;
}

TEST_F(MatrixE2eTest, MatrixWorkbookOfLibreOfficeAsXlsAndXlsx) {
  for (const char* source : {"matrizcl.xls", "matrizcl.xlsx"}) {
    SCOPED_TRACE(source);
    e2e::TempFolder sub{"matrizcl"};
    writeData();
    const auto before = matrix_test::ingredients();
    std::filesystem::copy_file(std::string(MATRIX_DATA_DIR) + "/" + source, "matrizcl.xls");
    std::string out;
    ASSERT_EQ(run(93, "", out), 0) << out;
    EXPECT_NE(out.find("taken as Ignore"), std::string::npos) << out;
    EXPECT_NE(out.find("\"abc\""), std::string::npos) << out;
    const std::vector<NutrientTuple> nutrients = {{1, ansi("Proteína"), "%", 0},
                                                  {2, "Grasa", "%", 0},
                                                  {3, "Suma", "%", 0},
                                                  {5, "Calcio total del grano en", "", 1},
                                                  {6, ansi("Fósforo"), "", 1}};
    EXPECT_EQ(matrix_test::nutrients(), nutrients);
    std::vector<IngredientTuple> ingredients = before;
    ingredients.push_back({1, 2004, ansi("MAÍZ x"), "K", 1, 1, 88, 0.25});
    ingredients.push_back({1, 2006, "Cebada", "K", 1, 1, 0, 0});
    EXPECT_EQ(matrix_test::ingredients(), ingredients);
    std::vector<ValueTuple> values = matrix_test::values();
    const std::vector<ValueTuple> added = {
        {1, 2004, 1, 8.5}, {1, 2004, 5, 0.75}, {1, 2004, 6, 2.125}, {1, 2006, 5, 1.5}};
    for (const ValueTuple& v : added) {
      EXPECT_NE(std::find(values.begin(), values.end(), v), values.end())
          << ::testing::PrintToString(v);
    }
    EXPECT_EQ(values.size(), fixture().matrix.size() + added.size());

    EXPECT_NE(out.find("Matrix workbook import: Records added: "), std::string::npos) << out;

    // Run again: the ingredients are refused as duplicates and no value is attached; the
    // messages say which row of the workbook each refusal is about.
    ASSERT_EQ(run(93, "", out), 0) << out;
    EXPECT_NE(out.find("(cell A4, ingredient 2004): "), std::string::npos) << out;
    EXPECT_NE(out.find("Matrix workbook import: Records added: 0, changed: 0, refused: "),
              std::string::npos)
        << out;
    EXPECT_EQ(matrix_test::ingredients(), ingredients);
    EXPECT_EQ(matrix_test::values(), values);
  }
}

TEST_F(MatrixE2eTest, MissingWorkbooksLeaveEveryTableFileAsItWas) {
  writeData();
  const auto before = matrix_test::tableFiles();
  std::string out;
  // A failed import ends like any failed run, so a script cannot take it for a done one.
  EXPECT_EQ(run(92, "nada.xlsx", out), 1) << out;
  EXPECT_NE(out.find("nada.xlsx"), std::string::npos) << out;
  EXPECT_EQ(run(93, "", out), 1) << out;
  EXPECT_NE(out.find("matrizcl.xls"), std::string::npos) << out;
  const auto after = matrix_test::tableFiles();
  for (const auto& [name, bytes] : before) {
    ASSERT_TRUE(after.count(name)) << name;
    EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
  }
}

// A file system without hard links, and one that cannot refuse to replace in a rename either:
// the report still takes the first free name and a missing table is still created, neither
// ever over a file that is there, and no temporary file is left.
TEST_F(MatrixE2eTest, WithoutHardLinksFilesAreStillCreatedNeverOverAnother) {
  for (const char* also : {"", "ORVEX_NO_RENAME_NOREPLACE=1 "}) {
    SCOPED_TRACE(also);
    e2e::TempFolder sub{"nolink"};
    writeData();
    std::filesystem::remove("PARAMETR.TPS");
    std::ofstream("Book1.xlsx") << "not ours";
    std::string out;
    ASSERT_EQ(run(91, "", out, also + preload(NO_LINK_LIBRARY)), 0) << out;
    EXPECT_EQ(slurp("Book1.xlsx"), "not ours");
    std::string why;
    const auto book = e2e::readWithOurReader("Book2.xlsx", why);
    ASSERT_TRUE(book) << why << "\n" << out;
    EXPECT_EQ(book->at("A1").text, "MATRIZ NUTRICIONAL");
    EXPECT_TRUE(matrix_test::tableFiles().count("PARAMETR.TPS")) << out;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
  }
}

}  // namespace

namespace {

// The tables and the workbook of an import of `ingredients` x `nutrients` contents into a
// complex that has the nutrients and no ingredient.
void writeImport(int ingredients, int nutrients) {
  std::string error;
  ASSERT_TRUE(demo::writeTables(nutrientsOnly(nutrients), error)) << error;
  writeXlsx("m.xlsx", matrixSheet(ingredients, nutrients, [](int i, int k) {
              return std::to_string(i * 1000 + k) + ".5";
            }));
}

std::uintmax_t sizeOf(const std::map<std::string, std::string>& files, const char* name) {
  return files.count(name) ? files.at(name).size() : 0;
}

}  // namespace

// A file size limit reached while a table is written: the import stops at its first failed
// write; each table is all old or all new, the parents written first, so no content is left
// without its ingredient or nutrient; the message names what was written and what was not.
TEST_F(MatrixE2eTest, AWriteFailureLeavesEachTableAllOldOrAllNew) {
  constexpr int kIngredients = 150, kNutrients = 20;
  std::map<std::string, std::string> before, after;
  std::vector<IngredientTuple> imported;
  {
    e2e::TempFolder whole{"whole"};
    writeImport(kIngredients, kNutrients);
    before = matrix_test::tableFiles();
    std::string out;
    ASSERT_EQ(run(92, "m.xlsx", out), 0) << out;
    after = matrix_test::tableFiles();
    imported = matrix_test::ingredients();
    ASSERT_EQ(matrix_test::values().size(), std::size_t{kIngredients * kNutrients});
  }
  const auto nut = sizeOf(after, "NUTRIENT.TPS");
  const auto ing = sizeOf(after, "INGREDIE.TPS");
  const auto ingNut = sizeOf(after, "ING_NUT.TPS");
  const auto ingBefore = sizeOf(before, "INGREDIE.TPS");
  // Limits inside the growth of one table, above every file the run writes before it.
  const auto inIngNut = std::max({nut, ing, sizeOf(before, "ING_NUT.TPS")});
  const auto inIng = std::max(nut, ingBefore);
  ASSERT_LT(inIngNut, ingNut);
  ASSERT_LT(inIng, ing) << "nutrients " << nut << ", ingredients " << ingBefore << " to " << ing;
  struct Case {
    const char* table;
    std::uintmax_t limit;
    const char* said;
  } cases[] = {{"ING_NUT.TPS", (inIngNut + ingNut) / 2, "ING_NUT was left as it was"},
               {"INGREDIE.TPS", (inIng + ing) / 2, "INGREDIENTES and ING_NUT were left"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    e2e::TempFolder sub{"limit"};
    writeImport(kIngredients, kNutrients);
    const auto old = matrix_test::tableFiles();
    std::string out;
    EXPECT_EQ(run(92, "m.xlsx", out, "prlimit --fsize=" + std::to_string(c.limit) + " "), 1) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    // One failure, one stop: not a message per record.
    EXPECT_LT(std::count(out.begin(), out.end(), '\n'), 20) << out;
    const auto now = matrix_test::tableFiles();
    EXPECT_TRUE(now.at("ING_NUT.TPS") == old.at("ING_NUT.TPS"));
    if (std::string_view(c.table) == "INGREDIE.TPS") {
      EXPECT_TRUE(now.at("INGREDIE.TPS") == old.at("INGREDIE.TPS"));
    } else {
      EXPECT_EQ(matrix_test::ingredients(), imported);
    }
    expectNoOrphans();
  }
}

// SIGKILL while any of the tables is being committed leaves no content without its
// ingredient or nutrient, once the interrupted write is rolled back.
TEST_F(MatrixE2eTest, AKillWhileTheTablesAreWrittenLeavesNoOrphans) {
  for (const char* file :
       {"NUTRIENT.TPS-journal", "INGREDIE.TPS-journal", "ING_NUT.TPS-journal", "ING_NUT.TPS"}) {
    SCOPED_TRACE(file);
    e2e::TempFolder sub{"kill"};
    writeImport(4, 5);
    std::ofstream("velm.ini", std::ios::binary | std::ios::trunc)
        << "[parametros]\r\nreporte=92\r\nplanilla=m.xlsx\r\n";
    {
      e2e::HeldRun run(ORVEX01_PATH, HOLD_WRITE_LIBRARY, std::string("ORVEX_HOLD_FILE=") + file);
      const bool held = run.held();
      run.signal(SIGKILL);
      run.wait();
      ASSERT_TRUE(held) << slurp("run.log");
    }
    // The next program to open a table for writing rolls its interrupted write back.
    for (const files::Layout* layout :
         {&tables::nutrientesLayout(), &tables::ingredientesLayout(), &tables::ingNutLayout()}) {
      files::TableFile table(*layout);
      table.open(files::kReadWriteDenyNone);
      ASSERT_EQ(files::errorCode(), files::kNoError) << layout->fileName;
      table.close();
    }
    expectNoOrphans();
  }
}

// Numbers reach the tables exactly as the workbook holds them, however large or small; one
// that does not fit its field is refused with a warning; a cell holding the text the failure
// answer has is a text like any other.
TEST_F(MatrixE2eTest, NumbersArriveExactlyAndAnyTextIsAText) {
  std::string error;
  ASSERT_TRUE(demo::writeTables(nutrientsOnly(4), error)) << error;
  std::string sheet = "<row r=\"2\">" + numberCell(2, 3, "100") + "</row><row r=\"3\">" +
                      textCell(3, 3, "GetPropertyFailed") + "</row><row r=\"4\">" +
                      numberCell(4, 3, "1e300") + "</row>";
  const char* values[] = {"1e300", "1.5e-260", "12345.678901234567", "-1e308"};
  for (int k = 1; k <= 4; ++k)
    sheet += "<row r=\"" + std::to_string(k + 4) + "\">" + textCell(k + 4, 2, "N") +
             numberCell(k + 4, 3, values[k - 1]) + "</row>";
  writeXlsx("m.xlsx", sheet);
  std::string out;
  ASSERT_EQ(run(92, "m.xlsx", out), 0) << out;
  EXPECT_NE(out.find("does not fit"), std::string::npos) << out;
  const auto ingredients = matrix_test::ingredients();
  ASSERT_EQ(ingredients.size(), 1u) << out;
  EXPECT_EQ(std::get<2>(ingredients[0]), "GetPropertyFailed");
  EXPECT_EQ(std::get<7>(ingredients[0]), 0);  // the price that did not fit was not stored
  const std::vector<ValueTuple> expected = {{1, 100, 1, 1e300},
                                            {1, 100, 2, 1.5e-260},
                                            {1, 100, 3, 12345.678901234567},
                                            {1, 100, 4, -1e308}};
  EXPECT_EQ(matrix_test::values(), expected);
}

namespace {

std::uint32_t u32At(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
void putU32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
void putU16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// The LibreOffice .xls of the data folder, and where in it its Workbook stream's directory
// entry and its records are (the stream is small enough to lie in the mini stream, and both
// lie in one run of sectors there).
struct Xls {
  std::string bytes = slurp(std::string(MATRIX_DATA_DIR) + "/matrizcl.xls");
  std::size_t entry = 0;   // of the Workbook stream's directory entry
  std::size_t stream = 0;  // file offset of the stream's first byte
  std::uint32_t size = 0;
  Xls() {
    const std::string name("W\0o\0r\0k\0b\0o\0o\0k\0\0\0", 18);
    entry = bytes.find(name);
    if (bytes.size() < 512 || entry == std::string::npos) return;
    const std::size_t root = (std::size_t{u32At(bytes, 0x30)} + 1) * 512;  // the first entry
    if (root + 128 > bytes.size()) return;
    stream = (std::size_t{u32At(bytes, root + 0x74)} + 1) * 512 +
             std::size_t{u32At(bytes, entry + 0x74)} * 64;
    size = u32At(bytes, entry + 0x78);
  }
  // The file offset of the first record of `type` after `from`.
  std::size_t record(std::uint16_t type, std::size_t from = 0) const {
    std::size_t at = stream;
    while (stream != 0 && at + 4 <= stream + size) {
      const std::uint16_t t =
          static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
      const std::size_t length = static_cast<unsigned char>(bytes[at + 2]) |
                                 static_cast<unsigned char>(bytes[at + 3]) << 8;
      if (t == type && at >= from) return at;
      at += 4 + length;
    }
    return std::string::npos;
  }
};

}  // namespace

// Workbooks damaged or made to exhaust the reader are refused whole with the reader's reason,
// within the reader's limits of memory and time, and the tables stay exactly as they were.
TEST_F(MatrixE2eTest, DamagedAndHostileWorkbooksAreRefusedWithTheReason) {
  const Xls xls;
  ASSERT_NE(xls.entry, std::string::npos);
  ASSERT_NE(xls.record(0x0809), std::string::npos) << "the Workbook stream was not found";
  struct Case {
    const char* what;
    std::function<void()> make;  // writes matrizcl.xls
    const char* reason;
  } cases[] = {
      {"xls stream ending inside the sheet's records",
       [&] {
         std::string b = xls.bytes;
         // The sheet comes last; its last 40 bytes hold its closing records.
         putU32(b, xls.entry + 0x78, xls.size - 40);
         std::ofstream("matrizcl.xls", std::ios::binary) << b;
       },
       "damaged workbook: "},
      {"xls record running past the stream",
       [&] {
         std::string b = xls.bytes;
         const std::size_t sheet = xls.record(0x0809, xls.stream + 1);  // the sheet's BOF
         ASSERT_NE(sheet, std::string::npos);
         // The record after it claims more bytes than the stream has left.
         putU16(b, sheet + 4 + 16 + 2, 0xFFF0);
         std::ofstream("matrizcl.xls", std::ios::binary) << b;
       },
       "a record runs past the end of the Workbook stream"},
      {"xls shared-string table lying about its count",
       [&] {
         std::string b = xls.bytes;
         const std::size_t sst = xls.record(0x00FC);
         ASSERT_NE(sst, std::string::npos);
         putU32(b, sst + 8, u32At(b, sst + 8) + 50);
         std::ofstream("matrizcl.xls", std::ios::binary) << b;
       },
       "the shared-string table declares"},
      {"xlsx shared string past the table",
       [] {
         writeXlsx("matrizcl.xls", "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>7</v></c></row>",
                   "<si><t>Maiz</t></si>");
       },
       "refers to shared string 7"},
      {"xlsx row number at the end of the integers",
       [] {
         writeXlsx("matrizcl.xls",
                   "<row r=\"2147483647\"><c><v>1</v></c></row><row><c><v>2</v></c></row>");
       },
       "a row number is not one from 1 to 1048576"},
      {"xlsx sheet unpacking to 40 MB",
       [] {
         std::string rows;
         for (int r = 1; rows.size() < (40u << 20); ++r) rows += "<row><c><v>1</v></c></row>";
         writeXlsx("matrizcl.xls", rows);
       },
       "unpacks to more than"},
      {"xlsx with 3 million shared strings",
       [] {
         std::string strings;
         for (int i = 0; i < 3'000'000; ++i) strings += "<si><t>a</t></si>";
         writeXlsx("matrizcl.xls", "<row r=\"4\"><c r=\"A4\" t=\"s\"><v>0</v></c></row>", strings);
       },
       "unpacks to more than"},
      {"xlsx with 400 sheets on one 10 MB part",
       [] {
         // Digits that do not pack well, so that no part is refused for its packing ratio.
         std::string rows;
         std::uint32_t x = 12345;
         while (rows.size() < (10u << 20)) {
           rows += "<row><c><v>";
           for (int i = 0; i < 12; ++i) rows += char('0' + (x = x * 1103515245 + 12345) % 10);
           rows += "</v></c></row>";
         }
         writeXlsx("matrizcl.xls", rows, "", 400);
       },
       "more than"},
      {"a 6 GB file",
       [] {
         const int fd = ::open("matrizcl.xls", O_WRONLY | O_CREAT | O_TRUNC, 0644);
         ASSERT_EQ(::ftruncate(fd, off_t{6} << 30), 0);
         ::close(fd);
       },
       "is larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempFolder sub{"damaged"};
    writeData();
    c.make();
    const auto before = matrix_test::tableFiles();
    std::string out;
    EXPECT_EQ(run(93, "", out), 1) << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    EXPECT_NE(out.find("nothing was imported"), std::string::npos) << out;
    const auto after = matrix_test::tableFiles();
    for (const auto& [name, bytes] : before)
      EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " changed";
  }
}
