/*
 * Converts the nine older TableDefs to driver layouts once, on first use, and returns references
 * into that single static vector. Each accessor is a fixed index into it, so the list order in
 * all() and the indices below must change together.
 */
#include "tables/old_layouts.h"

#include <vector>

#include "tables/old_fields.h"

namespace tables::old {
namespace {

const std::vector<files::Layout>& all() {
  // The order of the accessors below.
  static const std::vector<files::Layout> layouts = [] {
    std::vector<files::Layout> v;
    for (const TableDef* t : {&FORMULAS_L1::kTable, &FORMULAS_L2::kTable, &FORMULAS_L3::kTable,
                              &FORMULAS_L2::kTarget, &FORMULAS_L3::kTarget, &FOR_NUT2::kTable,
                              &FOR_ING2::kTable, &INGREDIENTES2::kTable, &ING_NUT2::kTable}) {
      v.push_back(toLayout(*t));
    }
    return v;
  }();
  return layouts;
}

}  // namespace

const files::Layout& formulasL1Layout() {
  return all()[0];
}
const files::Layout& formulasL2Layout() {
  return all()[1];
}
const files::Layout& formulasL3Layout() {
  return all()[2];
}
const files::Layout& formulasL2TargetLayout() {
  return all()[3];
}
const files::Layout& formulasL3TargetLayout() {
  return all()[4];
}
const files::Layout& forNut2Layout() {
  return all()[5];
}
const files::Layout& forIng2Layout() {
  return all()[6];
}
const files::Layout& ingredientes2Layout() {
  return all()[7];
}
const files::Layout& ingNut2Layout() {
  return all()[8];
}

// The span views the function-local static vector, which lives until program exit, so callers may
// keep it.
std::span<const files::Layout> layouts() {
  return all();
}

}  // namespace tables::old
