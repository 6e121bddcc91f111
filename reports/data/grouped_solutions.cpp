/*
 * Loads the side-by-side ration solutions from OUTPUT in two full passes in OUT:K1 order. The
 * first pass notes the names of the first and last records and collects the kind-1 records as
 * ingredient rows, adding up their per-ration totals and keeping the costs of the last one. The
 * second pass collects the kind-2 records as nutrient rows. Each row's name is fetched by its
 * OUT:SHORT2 code, from INGREDIENTES in the given complex or from NUTRIENTES.
 */
#include "reports/data/grouped_solutions.h"

#include <functional>

#include "reports/data/output_scan.h"
#include "tables/table_fields.h"

namespace reports::data {

namespace {

namespace OUT = tables::OUT;
namespace ING = tables::ING;
namespace NUT = tables::NUT;
using classlib::FileManager;

RationNames namesOf(tables::OUT::ConstRecord r) {
  return {OUT::STRING1.get(r), OUT::STRING2.get(r), OUT::STRING3.get(r), OUT::STRING4.get(r),
          OUT::STRING5.get(r)};
}

// The name is passed in because it comes from another table; the code and the five ration figures
// come from the OUTPUT record itself.
GroupedRow rowOf(tables::OUT::ConstRecord r, std::string name) {
  GroupedRow row;
  row.code = OUT::SHORT2.get(r);
  row.name = std::move(name);
  row.values = {OUT::REAL1.get(r), OUT::REAL2.get(r), OUT::REAL3.get(r), OUT::REAL4.get(r),
                OUT::REAL5.get(r)};
  row.average = OUT::REAL6.get(r);
  return row;
}

// A lookup that finds nothing leaves the prepared record, whose name is blank.
std::string ingredientName(const IngredientesTable& ingredientes, std::int16_t complex,
                           std::int16_t code) {
  ingredientes->file()->clear();
  ING::COMPLEJO.set(ingredientes.buffer(), complex);
  ING::CODIGO.set(ingredientes.buffer(), code);
  ingredientes->fetch(ING::KCODIGO);
  return ING::NOMBRE.get(ingredientes.buffer());
}

// Works like ingredientName, but it is keyed on the code alone because the NUTRIENTES key here
// carries no complex.
std::string nutrientName(const NutrientesTable& nutrientes, std::int16_t code) {
  nutrientes->file()->clear();
  NUT::CODIGO.set(nutrientes.buffer(), code);
  nutrientes->fetch(NUT::KCODIGO);
  return NUT::NOMBRE.get(nutrientes.buffer());
}

}  // namespace

GroupedSolutions loadGroupedSolutions(const ReportTables& t, std::int16_t complex) {
  // OUTPUT, INGREDIENTES and NUTRIENTES are all opened for work before any scan or lookup reads
  // them.
  for (FileManager* m : {&t.output.manager(), &t.ingredientes.manager(), &t.nutrientes.manager()}) {
    m->useFile(classlib::kUseForWork);
  }
  const auto& output = t.output;
  GroupedSolutions g;

  // The first record heads the ingredient block; the ingredient scan leaves the last one in
  // the record buffer, which heads the nutrient block. Without records both stay blank.
  const files::RecordBytes blanks(output.buffer().bytes().size(), ' ');
  // A record of all spaces, sized like the OUTPUT buffer, gives the names that stand when OUTPUT
  // holds no records.
  const RationNames blank = namesOf(OUT::record(blanks));
  bool first = true;
  g.firstNames = g.lastNames = blank;
  scanFromZero(output, OUT::K1, [&](tables::OUT::ConstRecord r) {
    if (first) g.firstNames = namesOf(r);
    first = false;
    g.lastNames = namesOf(r);
    // Records of every kind set the heading names above; only kind 1 goes on to become an
    // ingredient row.
    if (OUT::SHORT1.get(r) != 1) return;
    GroupedRow row = rowOf(r, ingredientName(t.ingredientes, complex, OUT::SHORT2.get(r)));
    // The totals add each ingredient's figure per ration. For example, rows of 40 and 60 in ration
    // 1 give a total of 100.
    for (std::size_t i = 0; i < kGroupedRations; ++i) g.totals[i] += row.values[i];
    // Each ingredient record overwrites the costs, so the last kind-1 record in K1 order decides
    // them.
    g.costs = {OUT::REAL7.get(r), OUT::REAL8.get(r), OUT::REAL9.get(r), OUT::REAL10.get(r),
               OUT::REAL11.get(r)};
    g.ingredients.push_back(std::move(row));
  });

  // A second pass picks out the kind-2 records, so the nutrient rows keep K1 order wherever they
  // fall among the ingredient records.
  scanFromZero(output, OUT::K1, [&](tables::OUT::ConstRecord r) {
    if (OUT::SHORT1.get(r) != 2) return;
    g.nutrients.push_back(rowOf(r, nutrientName(t.nutrientes, OUT::SHORT2.get(r))));
  });
  return g;
}

}  // namespace reports::data
