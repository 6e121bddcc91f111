#pragma once
// A document set up the way the report routines set theirs up: A4, margins, a footer and a
// header in their own fonts, then fixed-width body lines and page breaks.
#include <string>

#include "driver.h"

namespace doctest {

// `byIndex` sets the colours through their colour indexes instead of RGB values.
void buildReport(Driver& w, bool byIndex);

}  // namespace doctest
