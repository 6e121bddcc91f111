/*
 * Reads one complex's formula data through key-range scans. forEachSelectedFormula opens five
 * tables and reports each selected, feasible and active formula head; forEachFormulaIngredient and
 * forEachFormulaNutrient walk one formula's lines and open no table themselves. FormulaLookups
 * caches ingredient and nutrient records by code. On the first valor call it loads every
 * ingredient-nutrient value of its complex.
 */
#include "reports/data/formula_scan.h"

#include <utility>

#include "platform/classlib/key_range_scan.h"
#include "reports/data/lookups.h"
#include "tables/complex_code.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

using classlib::FileManager;
using classlib::ScanStep;
namespace FOR = tables::FOR;
namespace F_I = tables::F_I;
namespace ING = tables::ING;
namespace F_N = tables::F_N;
namespace NUT = tables::NUT;
namespace I_N = tables::I_N;

}  // namespace

tables::ING::ConstRecord FormulaLookups::ingredient(std::int16_t code) {
  // try_emplace inserts only on the first request for a code. Later calls return the cached bytes
  // without going to the table again.
  auto [at, fresh] = ingredients_.try_emplace(code);
  if (fresh) {
    fetchIngredient(t_.ingredientes, complex_, code);
    at->second = t_.ingredientes.buffer().bytes();
  }
  return ING::record(at->second);
}

tables::NUT::ConstRecord FormulaLookups::nutrient(std::int16_t code) {
  auto [at, fresh] = nutrients_.try_emplace(code);
  if (fresh) {
    fetchNutrient(t_.nutrientes, code);
    at->second = t_.nutrientes.buffer().bytes();
  }
  return NUT::record(at->second);
}

double FormulaLookups::valor(std::int16_t ingredient, std::int16_t nutrient) {
  // The first call loads the complex's whole ingredient-nutrient table, and later calls only
  // search the map.
  if (!contents_) {
    auto& contents = contents_.emplace();
    const auto& ingNut = t_.ingNut;
    openForWork(ingNut.manager());
    ingNut->file()->clear();
    I_N::COMPLEJO.set(ingNut.buffer(), complex_);
    classlib::scanKeyRange(ingNut, I_N::KINGREDIENTE, 1, [&] {
      const auto r = ingNut.buffer();
      contents[{I_N::INGREDIENTE.get(r), I_N::NUTRIENTE.get(r)}] = I_N::VALOR.get(r);
      return ScanStep::Continue;
    });
  }
  const auto it = contents_->find({ingredient, nutrient});
  // A pair with no row reads as 0; for example, valor(12, 3) with no row for it gives 0.
  return it == contents_->end() ? 0 : it->second;
}

void forEachSelectedFormula(const ReportTables& t, std::int16_t complex,
                            const std::function<void(FormulaHead)>& each) {
  // The procedure has opened the tables already; a table left closed would otherwise lose
  // the scan's start position and read as empty.
  for (FileManager* m : {&t.formulas.manager(), &t.forIng.manager(), &t.ingredientes.manager(),
                         &t.forNut.manager(), &t.nutrientes.manager()}) {
    openForWork(*m);
  }
  const auto& formulas = t.formulas;
  formulas->file()->clear();
  FOR::COMPLEJO.set(formulas.buffer(), complex);
  // The range ends when the complex changes. The selection test in the body skips rows without
  // ending the scan.
  classlib::scanKeyRange(
      formulas, FOR::KCODIGO, [&] { return FOR::COMPLEJO.get(formulas.buffer()) == complex; },
      [&] {
        const auto f = formulas.buffer();
        // All three flags must be set for the formula to be reported.
        if (FOR::SELECCIONADA.get(f) && FOR::FACTIBLE.get(f) && FOR::ACTIVA.get(f)) {
          FormulaHead h;
          h.complejo = FOR::COMPLEJO.get(f);
          h.codigo = FOR::CODIGO.get(f);
          h.nombre = FOR::NOMBRE.get(f);
          h.batch = FOR::BATCH.get(f);
          h.produccion = FOR::PRODUCCION.get(f);
          h.base = FOR::BASE.get(f);
          each(std::move(h));
        }
        return ScanStep::Continue;
      });
}

void forEachFormulaIngredient(
    FormulaLookups& lookups, const FormulaHead& formula, LineOrder order,
    const std::function<void(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing)>& each) {
  const auto& forIng = lookups.tables().forIng;
  forIng->file()->clear();
  F_I::COMPLEJO.set(forIng.buffer(), formula.complejo);
  F_I::FORMULA.set(forIng.buffer(), formula.codigo);
  // The ORDENS field is set, and the sort key used, only when the sortKey order is asked for.
  if (order == LineOrder::sortKey) F_I::ORDENS.set(forIng.buffer(), "99999");
  classlib::scanKeyRange(
      forIng, order == LineOrder::sortKey ? F_I::KSOLUCION : F_I::KFORMULA,
      [&] {
        const auto fi = forIng.buffer();
        // The scan ends once either the formula or the complex differs.
        return F_I::FORMULA.get(fi) == formula.codigo && F_I::COMPLEJO.get(fi) == formula.complejo;
      },
      [&] {
        const auto fi = forIng.buffer();
        each(fi, lookups.ingredient(F_I::INGREDIENTE.get(fi)));
        return ScanStep::Continue;
      });
}

void forEachFormulaNutrient(
    FormulaLookups& lookups, const FormulaHead& formula,
    const std::function<bool(tables::F_N::ConstRecord fn)>& wanted,
    const std::function<void(tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut)>& each) {
  const auto& forNut = lookups.tables().forNut;
  forNut->file()->clear();
  // The complex code in this table is written and read through tables::setComplexCode and
  // tables::complexCode rather than through the field's own set and get.
  tables::setComplexCode(forNut.buffer(), F_N::COMPLEJO, formula.complejo);
  F_N::FORMULA.set(forNut.buffer(), formula.codigo);
  classlib::scanKeyRange(
      forNut, F_N::KFORMULA,
      [&] {
        const auto fn = forNut.buffer();
        return tables::complexCode(fn, F_N::COMPLEJO) == formula.complejo &&
               F_N::FORMULA.get(fn) == formula.codigo;
      },
      [&] {
        const auto fn = forNut.buffer();
        // wanted filters rows without ending the scan, and only wanted rows trigger a nutrient
        // lookup.
        if (wanted(fn)) each(fn, lookups.nutrient(F_N::NUTRIENTE.get(fn)));
        return ScanStep::Continue;
      });
}

}  // namespace reports::data
