/*
 * Walks INGREDIENTES in KCODIGO order from the given complex to the end of the table and keeps the
 * complex's ingredients that have a TAGING record. Each kept ingredient is filled with its ING_NUT
 * values, each named from NUTRIENTES, before it is handed to the callback. loadTaggedIngredients
 * gathers them into a vector. All four tables are opened for work before the scan starts.
 */
#include "reports/data/ingredient_nutrients.h"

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
namespace TAG1 = tables::TAG1;

// A TAGING record keyed by complex and ingredient marks the ingredient as tagged; only a benign
// fetch level counts as found.
bool tagged(const TagIngTable& tagIng, std::int16_t complex, std::int16_t ingredient) {
  tagIng->file()->clear();
  TAG1::COMPLEJO.set(tagIng.buffer(), complex);
  TAG1::INGREDIENTE.set(tagIng.buffer(), ingredient);
  return tagIng->fetch(TAG1::KINGREDIENTE) == classlib::kLevelBenign;
}

void readNutrients(const ReportTables& t, std::int16_t complex, TaggedIngredient& row) {
  const auto& ingNut = t.ingNut;
  ingNut->file()->clear();
  I_N::COMPLEJO.set(ingNut.buffer(), complex);
  I_N::INGREDIENTE.set(ingNut.buffer(), row.code);
  // Scans ING_NUT in KINGREDIENTE order from the complex and ingredient just keyed, adding one
  // value per record in the order the scan returns them.
  classlib::scanKeyRange(ingNut, I_N::KINGREDIENTE, 2, [&] {
    const auto in = ingNut.buffer();
    NutrientValue value;
    value.code = I_N::NUTRIENTE.get(in);
    value.valor = I_N::VALOR.get(in);
    // fetchNutrient clears the buffer and sets the code first. A nutrient missing from NUTRIENTES
    // therefore adds a value with its code and valor but a blank name and unit.
    fetchNutrient(t.nutrientes, value.code);
    value.name = NUT::NOMBRE.get(t.nutrientes.buffer());
    value.unit = NUT::EXPRESADO.get(t.nutrientes.buffer());
    row.nutrients.push_back(std::move(value));
    return ScanStep::Continue;
  });
}

}  // namespace

void walkTaggedIngredients(const ReportTables& t, std::int16_t complex,
                           const std::function<void(const TaggedIngredient&)>& each) {
  for (FileManager* m : {&t.ingredientes.manager(), &t.tagIng.manager(), &t.ingNut.manager(),
                         &t.nutrientes.manager()})
    openForWork(*m);
  const auto& ingredientes = t.ingredientes;
  ingredientes->file()->clear();
  ING::COMPLEJO.set(ingredientes.buffer(), complex);
  // The scan reads on past the complex's last ingredient; the others are passed over.
  classlib::scanKeyRange(
      ingredientes, ING::KCODIGO, [] { return true; },
      [&] {
        const auto ing = ingredientes.buffer();
        if (ING::COMPLEJO.get(ing) != complex) return ScanStep::Continue;
        TaggedIngredient row;
        row.code = ING::CODIGO.get(ing);
        row.name = ING::NOMBRE.get(ing);
        row.precio = ING::PRECIO.get(ing);
        // Name and price are read before the TAGING lookup. An untagged ingredient is dropped
        // without its ING_NUT lines being read.
        if (!tagged(t.tagIng, complex, row.code)) return ScanStep::Continue;
        readNutrients(t, complex, row);
        each(row);
        return ScanStep::Continue;
      });
}

std::vector<TaggedIngredient> loadTaggedIngredients(const ReportTables& t, std::int16_t complex) {
  std::vector<TaggedIngredient> rows;
  walkTaggedIngredients(t, complex, [&](const TaggedIngredient& r) { rows.push_back(r); });
  return rows;
}

}  // namespace reports::data
