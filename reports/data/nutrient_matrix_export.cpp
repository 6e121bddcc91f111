/*
 * Loads the export layout of a complex's nutrient matrix. A Loader first fetches the names of
 * nutrient codes 1 to 300 one by one, then scans the complex's ingredients in code order and, for
 * each one, reads its ING_NUT contents. Whether a content is exported as a formula or as a value
 * depends on its own flags and on its nutrient's rule; these rules are fetched once per code and
 * cached for the run.
 */
#include "reports/data/nutrient_matrix_export.h"

#include <map>

#include "platform/classlib/key_range_scan.h"
#include "platform/text/cp1252.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

using classlib::FileManager;
using classlib::ScanStep;
namespace ING = tables::ING;
namespace NUT = tables::NUT;
namespace I_N = tables::I_N;

// A nutrient's rule: when calculado is set, each content of that nutrient is exported with the
// nutrient's formula.
struct NutrientRule {
  bool calculado = false;
  std::string formula;  // NUT:FORMULA without trailing blanks
};

class Loader {
 public:
  Loader(const ReportTables& t, std::int16_t complex) : t_(t), complex_(complex) {}

  NutrientMatrixExport run() {
    for (FileManager* m :
         {&t_.nutrientes.manager(), &t_.ingredientes.manager(), &t_.ingNut.manager()}) {
      // The three tables are put to work use before any fetch or scan.
      m->useFile(classlib::kUseForWork);
    }
    NutrientMatrixExport matrix;
    // The names vector is sized to all 300 codes, so index k - 1 exists for every code; a code
    // that NUTRIENTES lacks stays nullopt.
    matrix.names.resize(kMatrixNutrients);
    for (int k = 1; k <= kMatrixNutrients; ++k) {
      if (fetchNutrient(static_cast<std::int16_t>(k))) {
        matrix.names[static_cast<std::size_t>(k - 1)] = NUT::NOMBRE.get(t_.nutrientes.buffer());
      }
    }
    const auto& ing = t_.ingredientes;
    ing->file()->clear();
    ING::COMPLEJO.set(ing.buffer(), complex_);
    classlib::scanKeyRange(
        ing, ING::KCODIGO, [&] { return ING::COMPLEJO.get(ing.buffer()) == complex_; },
        [&] {
          MatrixColumn column;
          column.code = ING::CODIGO.get(ing.buffer());
          column.name = ING::NOMBRE.get(ing.buffer());
          column.precio = ING::PRECIO.get(ing.buffer());
          // The contents are filled in before the column is moved into the matrix.
          contents(column);
          matrix.columns.push_back(std::move(column));
          return ScanStep::Continue;
        });
    return matrix;
  }

 private:
  bool fetchNutrient(std::int16_t code) {
    const auto& nut = t_.nutrientes;
    nut->file()->clear();
    NUT::CODIGO.set(nut.buffer(), code);
    // Only kLevelBenign counts as found; any other level means the nutrient is taken as missing,
    // and its buffer is not read.
    return nut->fetch(NUT::KCODIGO) == classlib::kLevelBenign;
  }

  // What the nutrient says about its contents; a missing nutrient computes nothing.
  const NutrientRule& rule(std::int16_t code) {
    // Each nutrient code is fetched at most once per Loader. A missing nutrient is cached as well,
    // with calculado false and an empty formula.
    auto it = rules_.find(code);
    if (it != rules_.end()) return it->second;
    NutrientRule r;
    if (fetchNutrient(code)) {
      const auto n = t_.nutrientes.buffer();
      r.calculado = NUT::CALCULADO.get(n) != 0;
      r.formula = std::string(text::clip(NUT::FORMULA.get(n)));
    }
    // std::map keeps references valid across later insertions, so the returned rule stays usable
    // while other codes are added.
    return rules_.emplace(code, std::move(r)).first->second;
  }

  void contents(MatrixColumn& column) {
    const auto& in = t_.ingNut;
    in->file()->clear();
    I_N::COMPLEJO.set(in.buffer(), complex_);
    I_N::INGREDIENTE.set(in.buffer(), column.code);
    classlib::scanKeyRange(in, I_N::KINGREDIENTE, 2, [&] {
      const auto r = in.buffer();
      const std::int16_t nutrient = I_N::NUTRIENTE.get(r);
      // Codes below 1 have no row of their own: their row would be the price, name or code row
      // of the ingredient.
      if (nutrient < 1) return ScanStep::Continue;
      MatrixContent c;
      c.nutrient = nutrient;
      c.valor = I_N::VALOR.get(r);
      const bool automatico = I_N::AUTOMATICO.get(r) != 0;
      const std::string own(text::clip(I_N::FORMULA.get(r)));
      const NutrientRule& n = rule(nutrient);
      // A computed content without a formula text keeps its stored value rather than
      // becoming an empty formula.
      if (n.calculado) {
        c.formula = n.formula;
      } else if (automatico) {
        c.formula = own;
      }
      column.contents.push_back(std::move(c));
      return ScanStep::Continue;
    });
  }

  const ReportTables& t_;
  std::int16_t complex_;
  // Cache of nutrient rules keyed by nutrient code, filled by rule() and kept for a single run.
  std::map<std::int16_t, NutrientRule> rules_;
};

}  // namespace

NutrientMatrixExport loadNutrientMatrixExport(const ReportTables& tables, std::int16_t complex) {
  return Loader(tables, complex).run();
}

}  // namespace reports::data
