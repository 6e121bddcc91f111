/*
 * Checks, field by field, that every old field has a same-named new field of the same type, places
 * and width (strings may widen) inside both records. Checked fields become byte spans, and apply
 * copies each span with memcpy.
 */
#include "convert/field_copy.h"

#include <cstring>
#include <string>

namespace convert {

FieldCopy::FieldCopy(const files::Layout& from, const files::Layout& to) {
  auto refuse = [&](const files::FieldDecl& f, const char* why) {
    throw std::logic_error(from.label + " to " + to.label + ": " + f.name + " " + why);
  };
  for (const files::FieldDecl& f : from.fields) {
    const int at = to.fieldIndex(f.name);
    if (at < 0) refuse(f, "has no field to go to");
    const files::FieldDecl& t = to.fields[static_cast<std::size_t>(at)];
    if (t.type != f.type) refuse(f, "changes its type");
    // Strings may grow, since the clearing blanks the tail; other types must keep their exact
    // width.
    if (f.type == files::FieldType::String ? t.width < f.width : t.width != f.width) {
      refuse(f, "changes its width");
    }
    if (t.places != f.places) refuse(f, "changes its places");
    if (f.offset + f.width > from.recordSize || t.offset + f.width > to.recordSize) {
      refuse(f, "lies outside its record");
    }
    // Neighbouring fields that stay neighbours are copied as one run of bytes.
    if (!spans_.empty()) {
      Span& last = spans_.back();
      // Example: old fields at 0 and 4 (widths 4 and 6) going to 10 and 14 merge into a single
      // span {0, 10, 10}.
      if (last.from + last.width == f.offset && last.to + last.width == t.offset &&
          t.width == f.width) {
        last.width += f.width;
        continue;
      }
    }
    spans_.push_back({f.offset, t.offset, f.width});
  }
}

void FieldCopy::apply(const files::RecordBytes& from, files::RecordBytes& to) const {
  for (const Span& s : spans_) {
    std::memcpy(to.data() + s.to, from.data() + s.from, static_cast<std::size_t>(s.width));
  }
}

}  // namespace convert
