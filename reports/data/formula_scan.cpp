#include "reports/data/formula_scan.h"

#include "platform/classlib/key_range_scan.h"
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

}  // namespace

void forEachSelectedFormula(const ReportTables& t, std::int16_t complex,
                            const std::function<void(const FormulaHead&)>& each) {
  // The procedure has opened the tables already; a table left closed would otherwise lose
  // the scan's start position and read as empty.
  for (FileManager* m : {&t.formulas.manager(), &t.forIng.manager(), &t.ingredientes.manager(),
                         &t.forNut.manager(), &t.nutrientes.manager(), &t.ingNut.manager()}) {
    m->useFile(classlib::kUseForWork);
  }
  const auto& formulas = t.formulas;
  formulas->file()->clear();
  FOR::COMPLEJO.set(formulas.buffer(), complex);
  classlib::scanKeyRange(
      formulas, FOR::KCODIGO, [&] { return FOR::COMPLEJO.get(formulas.buffer()) == complex; },
      [&] {
        const auto f = formulas.buffer();
        if (FOR::SELECCIONADA.get(f) && FOR::FACTIBLE.get(f) && FOR::ACTIVA.get(f)) {
          FormulaHead h;
          h.complejo = FOR::COMPLEJO.get(f);
          h.codigo = FOR::CODIGO.get(f);
          h.nombre = FOR::NOMBRE.get(f);
          h.batch = FOR::BATCH.get(f);
          h.produccion = FOR::PRODUCCION.get(f);
          h.base = FOR::BASE.get(f);
          each(h);
        }
        return ScanStep::Continue;
      });
}

void forEachFormulaIngredient(
    const ReportTables& t, std::int16_t complex, const FormulaHead& formula,
    const std::function<void(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing)>& each) {
  const auto& forIng = t.forIng;
  const auto& ingredientes = t.ingredientes;
  forIng->file()->clear();
  F_I::COMPLEJO.set(forIng.buffer(), formula.complejo);
  F_I::FORMULA.set(forIng.buffer(), formula.codigo);
  classlib::scanKeyRange(
      forIng, F_I::KFORMULA,
      [&] {
        const auto fi = forIng.buffer();
        return F_I::FORMULA.get(fi) == formula.codigo && F_I::COMPLEJO.get(fi) == formula.complejo;
      },
      [&] {
        ingredientes->file()->clear();
        ING::COMPLEJO.set(ingredientes.buffer(), complex);
        ING::CODIGO.set(ingredientes.buffer(), F_I::INGREDIENTE.get(forIng.buffer()));
        ingredientes->fetch(ING::KCODIGO);
        each(forIng.buffer(), ingredientes.buffer());
        return ScanStep::Continue;
      });
}

void forEachNutrientLine(const ForNutTable& forNut, std::int16_t complejo, std::int16_t codigo,
                         const std::function<void(tables::F_N::ConstRecord fn)>& each) {
  forNut->file()->clear();
  tables::setComplexCode(forNut.buffer(), F_N::COMPLEJO, complejo);
  F_N::FORMULA.set(forNut.buffer(), codigo);
  classlib::scanKeyRange(
      forNut, F_N::KFORMULA,
      [&] {
        const auto fn = forNut.buffer();
        return tables::complexCode(fn, F_N::COMPLEJO) == complejo && F_N::FORMULA.get(fn) == codigo;
      },
      [&] {
        each(forNut.buffer());
        return ScanStep::Continue;
      });
}

void forEachFormulaNutrient(
    const ReportTables& t, const FormulaHead& formula,
    const std::function<bool(tables::F_N::ConstRecord fn)>& wanted,
    const std::function<void(tables::F_N::ConstRecord fn, tables::NUT::ConstRecord nut)>& each) {
  const auto& nutrientes = t.nutrientes;
  forEachNutrientLine(t.forNut, formula.complejo, formula.codigo, [&](tables::F_N::ConstRecord fn) {
    if (!wanted(fn)) return;
    nutrientes->file()->clear();
    NUT::CODIGO.set(nutrientes.buffer(), F_N::NUTRIENTE.get(fn));
    nutrientes->fetch(NUT::KCODIGO);
    each(fn, nutrientes.buffer());
  });
}

}  // namespace reports::data
