#include "reports/data/solution.h"

#include <unordered_map>

#include "platform/classlib/key_range_scan.h"
#include "reports/data/formula_scan.h"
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

// The lookup leaves the prepared record (cleared, key set) when nothing is found, so a missing
// ingredient reads as not available and a missing nutrient as a blank name.
void fetchIngredient(const IngredientesTable& ingredientes, std::int16_t complex,
                     std::int16_t code) {
  ingredientes->file()->clear();
  ING::COMPLEJO.set(ingredientes.buffer(), complex);
  ING::CODIGO.set(ingredientes.buffer(), code);
  ingredientes->fetch(ING::KCODIGO);
}

IngredientRow ingredientRow(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing,
                            std::int16_t batch) {
  IngredientRow row;
  row.code = ING::CODIGO.get(ing);
  row.name = ING::NOMBRE.get(ing);
  row.matSeca = ING::MATSECA.get(ing);
  row.solucion = F_I::SOLUCION.get(fi);
  row.precio = F_I::PRECIO.get(fi);
  row.minSens = F_I::MIN_SENS.get(fi);
  row.maxSens = F_I::MAX_SENS.get(fi);
  row.minimo = F_I::MINIMO.get(fi);
  row.maximo = F_I::MAXIMO.get(fi);
  row.limitCost = -F_I::AHORROMAX.get(fi);
  row.kilos = batch * row.solucion / 100;
  row.costoTn = row.solucion * 10 * row.precio;
  return row;
}

class Walk {
 public:
  Walk(const ReportTables& t, std::int16_t complex, const SolutionOptions& o)
      : t_(t), complex_(complex), options_(o) {}

  void run(const std::function<void(const SolutionBlock&)>& each) {
    // The procedure has opened the tables already; a table left closed would otherwise lose
    // the scan's start position and read as empty.
    for (FileManager* m : {&t_.formulas.manager(), &t_.forIng.manager(), &t_.ingredientes.manager(),
                           &t_.forNut.manager(), &t_.nutrientes.manager()}) {
      m->useFile(classlib::kUseForWork);
    }
    const auto& formulas = t_.formulas;
    formulas->file()->clear();
    FOR::COMPLEJO.set(formulas.buffer(), complex_);
    classlib::scanKeyRange(
        formulas, FOR::KCODIGO, [&] { return FOR::COMPLEJO.get(formulas.buffer()) == complex_; },
        [&] {
          const auto f = formulas.buffer();
          if (FOR::SELECCIONADA.get(f) && FOR::FACTIBLE.get(f) && FOR::ACTIVA.get(f)) {
            each(block(f));
          }
          return ScanStep::Continue;
        });
  }

 private:
  SolutionBlock block(tables::FOR::ConstRecord f) {
    SolutionBlock b;
    b.complejo = FOR::COMPLEJO.get(f);
    b.codigo = FOR::CODIGO.get(f);
    b.nombre = FOR::NOMBRE.get(f);
    b.batch = FOR::BATCH.get(f);
    b.base = FOR::BASE.get(f);
    b.produccion = FOR::PRODUCCION.get(f);
    if (options_.dryMatter) b.dryMatter = dryMatter(b);
    ingredientPass(b);
    if (options_.nutrients) nutrientPass(b);
    return b;
  }

  // Scans FOR_ING on `key` from the record prepared by `position`, for as long as the lines
  // belong to the formula, with the ingredient of each line fetched.
  void scanLines(
      const SolutionBlock& b, int key, const std::function<void(tables::F_I::Record)>& position,
      const std::function<void(tables::F_I::ConstRecord, tables::ING::ConstRecord)>& each) {
    const auto& forIng = t_.forIng;
    forIng->file()->clear();
    position(forIng.buffer());
    classlib::scanKeyRange(
        forIng, key,
        [&] {
          const auto fi = forIng.buffer();
          return F_I::FORMULA.get(fi) == b.codigo && F_I::COMPLEJO.get(fi) == b.complejo;
        },
        [&] {
          each(forIng.buffer(), ingredient(F_I::INGREDIENTE.get(forIng.buffer())));
          return ScanStep::Continue;
        });
  }

  // Each ingredient and nutrient is read once per report: every formula of the complex names
  // mostly the same ones.
  tables::ING::ConstRecord ingredient(std::int16_t code) {
    auto [at, fresh] = ingredients_.try_emplace(code);
    if (fresh) {
      fetchIngredient(t_.ingredientes, complex_, code);
      at->second = t_.ingredientes.buffer().bytes();
    }
    return ING::record(at->second);
  }

  tables::NUT::ConstRecord nutrient(std::int16_t code) {
    auto [at, fresh] = nutrients_.try_emplace(code);
    if (fresh) {
      const auto& nutrientes = t_.nutrientes;
      nutrientes->file()->clear();
      NUT::CODIGO.set(nutrientes.buffer(), code);
      nutrientes->fetch(NUT::KCODIGO);
      at->second = nutrientes.buffer().bytes();
    }
    return NUT::record(at->second);
  }

  static bool takes(tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
    return F_I::ACTIVO.get(fi) != 0 && ING::DISPONIBLE.get(ing) != 0;
  }

  DryMatterTotals dryMatter(const SolutionBlock& b) {
    DryMatterTotals totals;
    scanLines(
        b, F_I::KFORMULA,
        [&](tables::F_I::Record r) {
          F_I::COMPLEJO.set(r, complex_);
          F_I::FORMULA.set(r, b.codigo);
        },
        [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
          const double solucion = F_I::SOLUCION.get(fi);
          totals.kilos += solucion;
          totals.matSecaSum += solucion * ING::MATSECA.get(ing);
          totals.costo += solucion * F_I::PRECIO.get(fi) * 10;
        });
    if (totals.kilos != 0) {
      const double average = totals.matSecaSum / totals.kilos;
      totals.average = average;
      if (average != 0) {
        totals.kilosPerDryKilo = b.base / average;
        totals.adjustedCost = totals.costo * b.base / average;
      }
    }
    return totals;
  }

  // Used and rejected lines come from one pass in the sort key's order, starting at the sort
  // text "99999" with SOLUCION 0.
  void ingredientPass(SolutionBlock& b) {
    scanLines(
        b, F_I::KSOLUCION,
        [&](tables::F_I::Record r) {
          F_I::COMPLEJO.set(r, b.complejo);
          F_I::FORMULA.set(r, b.codigo);
          F_I::ORDENS.set(r, "99999");
        },
        [&](tables::F_I::ConstRecord fi, tables::ING::ConstRecord ing) {
          if (!takes(fi, ing)) return;
          b.lines.push_back(ingredientRow(fi, ing, b.batch));
          const IngredientRow& row = b.lines.back();
          if (row.used()) {
            b.used.percent += row.solucion;
            b.used.costoTn += row.solucion * 10 * row.precio;
          }
        });
    b.used.kilos = static_cast<double>(b.batch) * b.used.percent / 100;
  }

  void nutrientPass(SolutionBlock& b) {
    forEachNutrientLine(t_.forNut, b.complejo, b.codigo, [&](tables::F_N::ConstRecord fn) {
      tables::NUT::ConstRecord nut = nutrient(F_N::NUTRIENTE.get(fn));
      NutrientRow row;
      row.code = NUT::CODIGO.get(nut);
      row.name = NUT::NOMBRE.get(nut);
      row.unit = NUT::EXPRESADO.get(nut);
      row.solucion = F_N::SOLUCION.get(fn);
      row.minimo = F_N::MINIMO.get(fn);
      row.maximo = F_N::MAXIMO.get(fn);
      row.requirementCost = -F_N::AHORROMAX.get(fn);
      b.nutrients.push_back(std::move(row));
    });
  }

  const ReportTables& t_;
  std::unordered_map<std::int16_t, files::RecordBytes> ingredients_, nutrients_;
  std::int16_t complex_;
  SolutionOptions options_;
};

}  // namespace

void walkSolution(const ReportTables& tables, std::int16_t complex, const SolutionOptions& options,
                  const std::function<void(const SolutionBlock&)>& each) {
  Walk(tables, complex, options).run(each);
}

std::vector<SolutionBlock> loadSolution(const ReportTables& tables, std::int16_t complex,
                                        const SolutionOptions& options) {
  std::vector<SolutionBlock> blocks;
  walkSolution(tables, complex, options, [&](const SolutionBlock& b) { blocks.push_back(b); });
  return blocks;
}

}  // namespace reports::data
