#pragma once
// The field-by-field part of a carry-over: every field of the old layout goes into the field of
// the same name in the new layout. The plan is made once per table; a pair of layouts whose
// same-named fields could not carry their values exactly is refused when the plan is made.
#include <stdexcept>
#include <vector>

#include "platform/files/fields.h"
#include "platform/files/layout.h"

namespace convert {

class FieldCopy {
 public:
  // Throws std::logic_error when a field of `from` is missing in `to` or differs in type, when
  // a text would be cut, or when a DECIMAL differs in length or places.
  FieldCopy(const files::Layout& from, const files::Layout& to);

  // Copies the fields into `to`, which the caller has cleared: a text into a wider field keeps
  // the blanks of the clearing after it.
  void apply(const files::RecordBytes& from, files::RecordBytes& to) const;

 private:
  struct Span {
    int from;
    int to;
    int width;
  };
  std::vector<Span> spans_;
};

}  // namespace convert
