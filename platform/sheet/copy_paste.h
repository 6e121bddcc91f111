#pragma once
// Copy, Cut and Paste of ranges inside the server. The copied range is remembered, not put on
// the clipboard: Paste reads the cells as they are then, and a text the program puts on the
// clipboard afterwards ends the copy, as taking the clipboard does.
#include <memory>
#include <optional>

#include "platform/sheet/objects.h"

namespace sheet {

// Range.Copy and Range.Cut.
ole::Result copyRange(const State& state, const std::shared_ptr<Workbook>& book,
                      const std::shared_ptr<Worksheet>& ws, const Area& area, bool cut,
                      const ole::Args& args);

// The range copied or cut put with its top left cell at `at`'s: values, formulas (copied:
// relative references moved with them; cut: kept, and every formula of the sheet that read
// the cut cells reads them where they went), styles, merges, and the sizes of whole columns
// or rows. nullopt when nothing copied is waiting (never copied, already pasted after a cut,
// or the clipboard taken since); otherwise the answer, a refusal having printed its reason.
std::optional<ole::Result> pasteCopied(const State& state, const std::shared_ptr<Workbook>& book,
                                       const std::shared_ptr<Worksheet>& ws, const Area& at);

}  // namespace sheet
