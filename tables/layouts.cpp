/*
 * Builds the driver layouts of the 22 current tables once, on first use, from their table
 * definitions, and serves them three ways: all at once, by case-blind label, and through one named
 * accessor per table that indexes the shared vector by the Table enumeration.
 */
#include "tables/layouts.h"

#include <vector>

#include "platform/text/cp1252.h"
#include "tables/table_fields.h"

namespace tables {
namespace {

// Positions in the vector all() builds. Each enumerator must sit where its table sits in the
// definition list there (kComplejos 0 for COM, kOutput 21 for OUT), or a named accessor returns
// another table's layout.
enum Table {
  kComplejos,
  kEmpresas,
  kParametros,
  kIngredientes,
  kNutrientes,
  kIngNut,
  kPrecios,
  kFormulas,
  kForIng,
  kForNut,
  kBorrador,
  kBorIng,
  kBorNut,
  kHistorico,
  kHisIng,
  kHisNut,
  kEstIng,
  kEstNut,
  kTablasn,
  kTablasn2,
  kTaging,
  kOutput,
};

const std::vector<files::Layout>& all() {
  // Built once; the Table enumeration above follows this order.
  static const std::vector<files::Layout> layouts = [] {
    std::vector<files::Layout> v;
    // Converting in list order puts the layout of the i-th definition at index i. The
    // function-local static is initialized once, even when threads race to the first call.
    for (const TableDef* t :
         {&COM::kTable, &EMP::kTable,  &PAR::kTable,  &ING::kTable, &NUT::kTable, &I_N::kTable,
          &PRE::kTable, &FOR::kTable,  &F_I::kTable,  &F_N::kTable, &BOR::kTable, &B_I::kTable,
          &B_N::kTable, &HIS::kTable,  &H_I::kTable,  &H_N::kTable, &E_I::kTable, &E_N::kTable,
          &TAN::kTable, &TAN2::kTable, &TAG1::kTable, &OUT::kTable}) {
      v.push_back(toLayout(*t));
    }
    return v;
  }();
  return layouts;
}

}  // namespace

std::span<const files::Layout> layouts() {
  return all();
}

const files::Layout* findLayout(std::string_view label) {
  // Only the request is upper-cased, so a stored label matches only when it equals the upper-cased
  // text exactly. The first match in table order is returned.
  const std::string wanted = text::upper(label);
  for (const files::Layout& l : all()) {
    if (l.label == wanted) return &l;
  }
  return nullptr;
}

const files::Layout& complejosLayout() {
  return all()[kComplejos];
}
const files::Layout& empresasLayout() {
  return all()[kEmpresas];
}
const files::Layout& parametrosLayout() {
  return all()[kParametros];
}
const files::Layout& ingredientesLayout() {
  return all()[kIngredientes];
}
const files::Layout& nutrientesLayout() {
  return all()[kNutrientes];
}
const files::Layout& ingNutLayout() {
  return all()[kIngNut];
}
const files::Layout& preciosLayout() {
  return all()[kPrecios];
}
const files::Layout& formulasLayout() {
  return all()[kFormulas];
}
const files::Layout& forIngLayout() {
  return all()[kForIng];
}
const files::Layout& forNutLayout() {
  return all()[kForNut];
}
const files::Layout& borradorLayout() {
  return all()[kBorrador];
}
const files::Layout& borIngLayout() {
  return all()[kBorIng];
}
const files::Layout& borNutLayout() {
  return all()[kBorNut];
}
const files::Layout& historicoLayout() {
  return all()[kHistorico];
}
const files::Layout& hisIngLayout() {
  return all()[kHisIng];
}
const files::Layout& hisNutLayout() {
  return all()[kHisNut];
}
const files::Layout& estIngLayout() {
  return all()[kEstIng];
}
const files::Layout& estNutLayout() {
  return all()[kEstNut];
}
const files::Layout& tablasnLayout() {
  return all()[kTablasn];
}
const files::Layout& tablasn2Layout() {
  return all()[kTablasn2];
}
const files::Layout& tagingLayout() {
  return all()[kTaging];
}
const files::Layout& outputLayout() {
  return all()[kOutput];
}

}  // namespace tables
