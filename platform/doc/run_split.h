#pragma once
// Run boundaries inside a paragraph, shared by typing and editing.
#include <cstddef>

#include "platform/doc/model.h"

namespace doc {

// Splits the run that holds `offset` so that a run boundary falls there; answers the index of
// the first run after the boundary.
std::size_t splitAt(Paragraph& p, std::size_t offset);

}  // namespace doc
