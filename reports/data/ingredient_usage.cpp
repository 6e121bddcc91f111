/*
 * Builds, for each ingredient of a complex, the list of active formulas that include it and what
 * their production consumes. It scans the complex's ingredients in KCODIGO order. For each
 * ingredient it scans that ingredient's FOR_ING lines, fetches each line's formula and turns the
 * line into a row whose consumption comes from consumption(). Ingredients without rows yield no
 * block, and loadIngredientUsage gathers the rest.
 */
#include "reports/data/ingredient_usage.h"

#include "platform/classlib/key_range_scan.h"
#include "platform/runtime/real_compare.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

using classlib::FileManager;
using classlib::ScanStep;
namespace FOR = tables::FOR;
namespace F_I = tables::F_I;
namespace ING = tables::ING;

}  // namespace

// A percent inclusion times 10 times tonnes gives kilos. For example, 2.5 percent of 40 tonnes
// gives 2.5*10*40 = 1000 kg, or 1 for unit T. With a dry-matter base the unrounded inclusion is
// used and scaled by 100/matSeca, so 2.5 at 88 gives about 1136.4 kg. The base value only picks
// the branch and does not enter the figure.
double consumption(const Consumption& c) {
  const bool tonnes = c.unidad == "T";
  if (c.base > 0) {
    // An ingredient without a dry-matter figure counts as all dry matter (as the nutrient
    // participation does), rather than dividing by zero.
    const double matSeca = c.matSeca == 0 ? 100 : c.matSeca;
    const double kilos = c.sinRedondeos * 10 * c.produccion * 100 / matSeca;
    return tonnes ? kilos / 1000 : kilos;
  }
  const double kilos = c.solucion * 10 * c.produccion;
  return tonnes ? kilos / 1000 : kilos;
}

void walkIngredientUsage(const ReportTables& t, std::int16_t complex,
                         const std::function<void(const UsageBlock&)>& each) {
  // FOR, FOR_ING and INGREDIENTES are opened for work before the nested scans read them.
  for (FileManager* m : {&t.formulas.manager(), &t.forIng.manager(), &t.ingredientes.manager()}) {
    m->useFile(classlib::kUseForWork);
  }
  const auto& ingredientes = t.ingredientes;
  const auto& forIng = t.forIng;
  const auto& formulas = t.formulas;
  ingredientes->file()->clear();
  ING::COMPLEJO.set(ingredientes.buffer(), complex);
  // The ingredients of the complex stand together in code order; whatever follows belongs to
  // other complexes and is never listed.
  classlib::scanKeyRange(
      ingredientes, ING::KCODIGO,
      [&] { return ING::COMPLEJO.get(ingredientes.buffer()) == complex; },
      [&] {
        const auto ing = ingredientes.buffer();
        UsageBlock block;
        block.code = ING::CODIGO.get(ing);
        block.name = ING::NOMBRE.get(ing);
        block.precio = ING::PRECIO.get(ing);
        block.unidad = ING::UNIDAD.get(ing);
        const double matSeca = ING::MATSECA.get(ing);

        forIng->file()->clear();
        F_I::COMPLEJO.set(forIng.buffer(), complex);
        // FOR_ING is keyed by complex and ingredient. The condition below ends the inner scan at
        // the first line of another complex or ingredient.
        F_I::INGREDIENTE.set(forIng.buffer(), block.code);
        classlib::scanKeyRange(
            forIng, F_I::KINGREDIENTE,
            [&] {
              const auto fi = forIng.buffer();
              return F_I::COMPLEJO.get(fi) == complex && F_I::INGREDIENTE.get(fi) == block.code;
            },
            [&] {
              const auto fi = forIng.buffer();
              formulas->file()->clear();
              FOR::COMPLEJO.set(formulas.buffer(), complex);
              FOR::CODIGO.set(formulas.buffer(), F_I::FORMULA.get(fi));
              // The formula is fetched from a cleared buffer with its key set. A line whose
              // formula is missing therefore reads ACTIVA 0 and is skipped below.
              formulas->fetch(FOR::KCODIGO);
              const auto f = formulas.buffer();
              const double solucion = F_I::SOLUCION.get(fi);
              // An inclusion within rounding noise of zero is no use of the ingredient.
              if (!runtime::realNotEqual(solucion, 0) || FOR::ACTIVA.get(f) == 0) {
                return ScanStep::Continue;
              }
              UsageRow row;
              row.formula = F_I::FORMULA.get(fi);
              row.nombre = FOR::NOMBRE.get(f);
              row.solucion = solucion;
              row.produccion = FOR::PRODUCCION.get(f);
              // Mixes the ingredient's unit and dry matter with the formula's base and production
              // and the line's two inclusions.
              row.consumo = consumption({block.unidad, FOR::BASE.get(f), matSeca, solucion,
                                         F_I::SINREDONDEOS.get(fi), row.produccion});
              // The total adds the consumptions in whatever unit the ingredient's UNIDAD gives,
              // kilos or tonnes.
              block.total += row.consumo;
              block.rows.push_back(std::move(row));
              return ScanStep::Continue;
            });
        // An ingredient that no active formula uses with a non-zero inclusion produces no block at
        // all.
        if (!block.rows.empty()) each(block);
        return ScanStep::Continue;
      });
}

std::vector<UsageBlock> loadIngredientUsage(const ReportTables& t, std::int16_t complex) {
  std::vector<UsageBlock> blocks;
  walkIngredientUsage(t, complex, [&](const UsageBlock& b) { blocks.push_back(b); });
  return blocks;
}

}  // namespace reports::data
