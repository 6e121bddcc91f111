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
  for (FileManager* m :
       {&t.formulas, &t.forIng, &t.ingredientes, &t.forNut, &t.nutrientes, &t.ingNut}) {
    m->useFile(classlib::kUseForWork);
  }
  FileManager& formulas = t.formulas;
  formulas.file()->clear();
  FOR::COMPLEJO.set(formulas.buffer(), complex);
  classlib::scanKeyRange(
      formulas, FOR::KCODIGO, [&] { return FOR::COMPLEJO.get(formulas.buffer()) == complex; },
      [&] {
        const files::RecordBytes& f = formulas.buffer();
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
    const std::function<void(const files::RecordBytes& fi, const files::RecordBytes& ing)>& each) {
  FileManager& forIng = t.forIng;
  FileManager& ingredientes = t.ingredientes;
  forIng.file()->clear();
  F_I::COMPLEJO.set(forIng.buffer(), formula.complejo);
  F_I::FORMULA.set(forIng.buffer(), formula.codigo);
  classlib::scanKeyRange(
      forIng, F_I::KFORMULA,
      [&] {
        const files::RecordBytes& fi = forIng.buffer();
        return F_I::FORMULA.get(fi) == formula.codigo && F_I::COMPLEJO.get(fi) == formula.complejo;
      },
      [&] {
        ingredientes.file()->clear();
        ING::COMPLEJO.set(ingredientes.buffer(), complex);
        ING::CODIGO.set(ingredientes.buffer(), F_I::INGREDIENTE.get(forIng.buffer()));
        ingredientes.fetch(ING::KCODIGO);
        each(forIng.buffer(), ingredientes.buffer());
        return ScanStep::Continue;
      });
}

void forEachFormulaNutrient(
    const ReportTables& t, const FormulaHead& formula,
    const std::function<bool(const files::RecordBytes& fn)>& wanted,
    const std::function<void(const files::RecordBytes& fn, const files::RecordBytes& nut)>& each) {
  FileManager& forNut = t.forNut;
  FileManager& nutrientes = t.nutrientes;
  forNut.file()->clear();
  tables::setComplexCode(forNut.buffer(), F_N::COMPLEJO, formula.complejo);
  F_N::FORMULA.set(forNut.buffer(), formula.codigo);
  classlib::scanKeyRange(
      forNut, F_N::KFORMULA,
      [&] {
        const files::RecordBytes& fn = forNut.buffer();
        return tables::complexCode(fn, F_N::COMPLEJO) == formula.complejo &&
               F_N::FORMULA.get(fn) == formula.codigo;
      },
      [&] {
        const files::RecordBytes& fn = forNut.buffer();
        if (!wanted(fn)) return ScanStep::Continue;
        nutrientes.file()->clear();
        NUT::CODIGO.set(nutrientes.buffer(), F_N::NUTRIENTE.get(fn));
        nutrientes.fetch(NUT::KCODIGO);
        each(fn, nutrientes.buffer());
        return ScanStep::Continue;
      });
}

}  // namespace reports::data
