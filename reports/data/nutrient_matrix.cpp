/*
 * Builds the matrix view of a complex: NUTRIENTES is read in code order for the columns, then the
 * complex's ingredients in name order, each with its ING_NUT values mapped to column indexes.
 * walkMatrixView hands the columns over once, before any row, then streams one row per ingredient;
 * loadMatrixView collects both into a MatrixView.
 */
#include "reports/data/nutrient_matrix.h"

#include <algorithm>
#include <optional>

#include "platform/classlib/key_range_scan.h"
#include "reports/data/lookups.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

using classlib::FileManager;
using classlib::ScanStep;
namespace ING = tables::ING;
namespace I_N = tables::I_N;
namespace NUT = tables::NUT;

}  // namespace

void walkMatrixView(const ReportTables& t, std::int16_t complex,
                    const std::function<void(const std::vector<MatrixViewColumn>&)>& columns,
                    const std::function<void(const MatrixViewRow&)>& each) {
  // All three tables are opened for work before any of them is scanned.
  for (FileManager* m : {&t.nutrientes.manager(), &t.ingredientes.manager(), &t.ingNut.manager()})
    openForWork(*m);

  // Any number of nutrients gets a column.
  std::vector<MatrixViewColumn> cols;
  std::vector<std::int16_t> codes;
  const auto& nutrientes = t.nutrientes;
  nutrientes->file()->clear();
  // The count given to each scan matches the key fields set beforehand: none here (the buffer was
  // just cleared), the complex at the ingredient scan, and complex and ingredient at the content
  // scan.
  classlib::scanKeyRange(nutrientes, NUT::KCODIGO, 0, [&] {
    const auto nut = nutrientes.buffer();
    cols.push_back({NUT::CODIGO.get(nut), NUT::NOMBRE.get(nut)});
    // codes runs parallel to cols, so an index found in codes is also the column index.
    codes.push_back(cols.back().code);
    return ScanStep::Continue;
  });
  // The columns are handed over before any row, so a caller can lay out its headers first.
  columns(cols);

  // The codes come in key order, ascending and unique, so a binary search finds the column.
  const auto columnOf = [&](std::int16_t code) -> std::optional<std::size_t> {
    const auto it = std::lower_bound(codes.begin(), codes.end(), code);
    if (it == codes.end() || *it != code) return std::nullopt;
    return static_cast<std::size_t>(it - codes.begin());
  };

  MatrixViewRow row;
  const auto& ingredientes = t.ingredientes;
  const auto& ingNut = t.ingNut;
  ingredientes->file()->clear();
  ING::COMPLEJO.set(ingredientes.buffer(), complex);
  classlib::scanKeyRange(ingredientes, ING::KNOMBRE, 1, [&] {
    const auto ing = ingredientes.buffer();
    // An unavailable ingredient (DISPONIBLE 0) gets no row at all.
    if (ING::DISPONIBLE.get(ing) == 0) return ScanStep::Continue;
    row.code = ING::CODIGO.get(ing);
    row.name = ING::NOMBRE.get(ing);
    // The row object is reused, so the previous ingredient's values must be cleared.
    row.values.clear();
    ingNut->file()->clear();
    I_N::COMPLEJO.set(ingNut.buffer(), complex);
    I_N::INGREDIENTE.set(ingNut.buffer(), row.code);
    classlib::scanKeyRange(ingNut, I_N::KINGREDIENTE, 2, [&] {
      const auto in = ingNut.buffer();
      if (const auto column = columnOf(I_N::NUTRIENTE.get(in))) {
        // Example: with nutrient codes {1, 3, 7}, a content of nutrient 7 is stored as column 2.
        row.values.emplace_back(*column, I_N::VALOR.get(in));
      }
      return ScanStep::Continue;
    });
    // each receives the shared row; a caller that keeps it must copy it, as loadMatrixView does
    // with push_back.
    each(row);
    return ScanStep::Continue;
  });
}

MatrixView loadMatrixView(const ReportTables& t, std::int16_t complex) {
  MatrixView m;
  walkMatrixView(
      t, complex, [&](const std::vector<MatrixViewColumn>& c) { m.columns = c; },
      [&](const MatrixViewRow& r) { m.rows.push_back(r); });
  return m;
}

}  // namespace reports::data
