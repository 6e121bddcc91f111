#pragma once
// Carrying out a mail merge: the main document's text once per record, its merge fields
// replaced by the record's values.
#include <optional>
#include <string>

#include "platform/doc/model.h"

namespace doc {

// Fills `out` from `main` and its merge settings: form letters give one section per record,
// a catalog the records one after the other. Records are main.merge's first to last record
// (counted from 1). False with `error` set when there is nothing to merge or the settings
// ask for what cannot be made here (another destination than a new document or the printer,
// labels, envelopes, e-mail or fax documents).
bool executeMerge(const Document& main, Document& out, std::string& error);

}  // namespace doc
