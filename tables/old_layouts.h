#pragma once
// The driver's descriptions of the older layouts (old_fields.h), for the migration programs.
#include <span>

#include "platform/files/layout.h"

namespace tables::old {

// Read from FORMULAS.TPS: layout 1 (FORMULA2, prefix IN, 62 bytes), layout 2 (FORMULAS2, IN,
// 66) and layout 3 (FORMULAS2, IN, 69).
const files::Layout& formulasL1Layout();
const files::Layout& formulasL2Layout();
const files::Layout& formulasL3Layout();
// Layouts 2 and 3 as written under the table's own label and prefix (FORMULAS, FOR). Layout 4
// is tables::formulasLayout().
const files::Layout& formulasL2TargetLayout();
const files::Layout& formulasL3TargetLayout();

const files::Layout& forNut2Layout();        // FOR_NUT2, IN, 219, from FOR_NUT.TPS
const files::Layout& forIng2Layout();        // FOR_ING2, IN, 159, from FOR_ING.TPS
const files::Layout& ingredientes2Layout();  // INGREDIENTES2, IN2, 53, from INGREDIE.TPS
const files::Layout& ingNut2Layout();        // ING_NUT2, IN3, 65, from ING_NUT.TPS

// The nine above, in that order.
std::span<const files::Layout> layouts();

}  // namespace tables::old
