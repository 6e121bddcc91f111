/*
 * Gives each test its own temporary data folder and makes it the current folder, so written tables
 * and table objects work there. Before each test, SetUp sends the table objects' messages to a
 * RecordingSink and calls dctInit; TearDown calls dctKill and resets the error state. Because the
 * constructor runs before SetUp and the destructor after TearDown, the folder exists for the whole
 * life of the table objects. The readers return NUTRIENTES, INGREDIENTES and ING_NUT as sorted
 * tuples, so expectations do not depend on the order of the records in the files.
 */
#pragma once
// A data folder of its own for each test, with the calling thread's table objects over it, the
// messages they show kept, and the matrix tables read back as plain tuples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/classlib/error_class.h"
#include "platform/files/table_file.h"
#include "platform/text/cp1252.h"
#include "reports/data/nutrient_matrix_export.h"
#include "tables/layouts.h"
#include "tables/objects.h"
#include "tables/table_fields.h"
#include "tools/data_set.h"

namespace matrix_test {

// The bytes of every table file in the current folder, by name: an import that must write
// nothing leaves them all as they were.
inline std::map<std::string, std::string> tableFiles() {
  // Only files with the exact extension ".TPS" are taken; the map is keyed by file name, so two
  // snapshots can be compared with ==.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    if (e.path().extension() != ".TPS") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out[e.path().filename().string()] = bytes.str();
  }
  return out;
}

// code, name, unit, sensitivity
using NutrientTuple = std::tuple<int, std::string, std::string, double>;
// complex, code, name, unit, type, available, dry matter, price
using IngredientTuple = std::tuple<int, int, std::string, std::string, int, int, double, double>;
// complex, ingredient, nutrient, value
using ValueTuple = std::tuple<int, int, int, double>;

// If opening fails, an empty vector is returned, so a table that was never written reads as no
// rows. Reading stops at the first error from next(), normally the end of the file. Sorting makes
// the result independent of the file's record order.
template <typename Row>
std::vector<Row> readAll(const files::Layout& layout, Row (*row)(const files::RecordBytes&)) {
  files::TableFile f(layout);
  f.open(files::kReadOnlyDenyNone);
  std::vector<Row> rows;
  if (files::errorCode() != files::kNoError) return rows;
  f.setFile();
  while (true) {
    f.next();
    if (files::errorCode() != files::kNoError) break;
    rows.push_back(row(f.record()));
  }
  f.close();
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Names and units go through text::clip, so tests compare them with unpadded text like "Proteina".
inline NutrientTuple nutrientRow(const files::RecordBytes& r) {
  namespace NUT = tables::NUT;
  return {NUT::CODIGO.get(NUT::record(r)), std::string(text::clip(NUT::NOMBRE.get(NUT::record(r)))),
          std::string(text::clip(NUT::EXPRESADO.get(NUT::record(r)))),
          NUT::SENSIBILIDAD.get(NUT::record(r))};
}
// Unlike the name, the unit is taken as stored, without clipping.
inline IngredientTuple ingredientRow(const files::RecordBytes& r) {
  namespace ING = tables::ING;
  return {ING::COMPLEJO.get(ING::record(r)),
          ING::CODIGO.get(ING::record(r)),
          std::string(text::clip(ING::NOMBRE.get(ING::record(r)))),
          ING::UNIDAD.get(ING::record(r)),
          ING::TIPO.get(ING::record(r)),
          ING::DISPONIBLE.get(ING::record(r)),
          ING::MATSECA.get(ING::record(r)),
          ING::PRECIO.get(ING::record(r))};
}
inline ValueTuple valueRow(const files::RecordBytes& r) {
  namespace I_N = tables::I_N;
  return {I_N::COMPLEJO.get(I_N::record(r)), I_N::INGREDIENTE.get(I_N::record(r)),
          I_N::NUTRIENTE.get(I_N::record(r)), I_N::VALOR.get(I_N::record(r))};
}

inline std::vector<NutrientTuple> nutrients() {
  return readAll(tables::nutrientesLayout(), nutrientRow);
}
inline std::vector<IngredientTuple> ingredients() {
  return readAll(tables::ingredientesLayout(), ingredientRow);
}
inline std::vector<ValueTuple> values() {
  return readAll(tables::ingNutLayout(), valueRow);
}

class MatrixTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX in place, which is why the pattern is a writable string. Changing
  // to the new folder makes writeTables and the table files use it.
  MatrixTest() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "matrix-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::filesystem::current_path(folder_);
  }
  // The previous folder is restored before removal so the process is not left inside a deleted
  // folder; removal errors are ignored.
  ~MatrixTest() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void write(const demo::DataSet& data) {
    std::string error;
    ASSERT_TRUE(demo::writeTables(data, error)) << error;
  }
  // The sink is installed before dctInit so that any message shown while the objects start is
  // recorded.
  void SetUp() override {
    sink = std::make_shared<classlib::RecordingSink>();
    classlib::globalErrors().setSink(sink);
    tables::dctInit();
  }
  // Resetting the status keeps an error left by one test from showing in the next.
  void TearDown() override {
    tables::dctKill();
    classlib::globalErrors().setSink(nullptr);
    classlib::globalErrors().status() = classlib::ErrorStatusClass();
  }
  reports::data::ReportTables matrixTables() const { return reports::data::reportTables(); }
  // The messages the table objects showed, as "caption: text".
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& m : sink->messages()) out.push_back(m.caption + ": " + m.text);
    return out;
  }

  // Kept public so tests can read each message's id, caption, text and procedure.
  std::shared_ptr<classlib::RecordingSink> sink;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace matrix_test
