/*
 * Reads and writes one field of a record buffer from its type, offset, width and places, building
 * the matching typed field of the files layer for each call. Text and number convert through the
 * platform's number routines, so assignField, sameValue and sameKeyValue can pair a text field
 * with a numeric one.
 */
#include "platform/classlib/field_ref.h"

#include <cstring>
#include <limits>

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace classlib {

using files::FieldType;

double FieldRef::number(const files::RecordBytes& r) const {
  switch (type) {
    case FieldType::Byte:
      return files::ByteField{offset}.get(r);
    case FieldType::Short:
      return files::ShortField{offset}.get(r);
    case FieldType::Long:
      return files::LongField{offset}.get(r);
    case FieldType::Real:
      return files::RealField{offset}.get(r);
    case FieldType::Decimal:
      return files::DecimalField{offset, width, places}.get(r);
    case FieldType::String:
      // A String field reads as whatever text::toNumber makes of its stored text.
      return text::toNumber(files::StringField{offset, width}.get(r));
  }
  // Reached only when type holds a value outside the listed cases.
  return 0;
}

std::string FieldRef::text(const files::RecordBytes& r) const {
  if (isText()) return files::StringField{offset, width}.get(r);
  return text::numberText(number(r));
}

double FieldRef::maxValue() const {
  switch (type) {
    case FieldType::Byte:
      return std::numeric_limits<std::uint8_t>::max();
    case FieldType::Short:
      return std::numeric_limits<std::int16_t>::max();
    case FieldType::Long:
      return std::numeric_limits<std::int32_t>::max();
    case FieldType::Real:
      return std::numeric_limits<double>::max();
    case FieldType::Decimal: {
      double m = 1;
      // Gives the largest whole number with 2*width-1-places digits: width 3 and places 1 give 4
      // digits, so m is 10000 and 9999 is returned.
      for (int i = 0; i < 2 * width - 1 - places; ++i) m *= 10;
      return m - 1;
    }
    case FieldType::String:
      return 0;
  }
  return 0;
}

// Only the Decimal case can return false. The integer cases narrow through toByte, toShort and
// toLong and always report true.
bool FieldRef::setNumber(files::RecordBytes& r, double v) const {
  switch (type) {
    case FieldType::Byte:
      files::ByteField{offset}.set(r, text::toByte(v));
      return true;
    case FieldType::Short:
      files::ShortField{offset}.set(r, text::toShort(v));
      return true;
    case FieldType::Long:
      files::LongField{offset}.set(r, text::toLong(v));
      return true;
    case FieldType::Real:
      files::RealField{offset}.set(r, v);
      return true;
    case FieldType::Decimal:
      return files::DecimalField{offset, width, places}.set(r, v);
    case FieldType::String:
      setText(r, text::numberText(v));
      return true;
  }
  return false;
}

void FieldRef::setText(files::RecordBytes& r, const std::string& ansi) const {
  if (isText()) {
    files::StringField{offset, width}.set(r, ansi);
  } else {
    // A number field takes the parsed value of the text, and a Decimal that cannot hold it is
    // dropped without a report here.
    setNumber(r, text::toNumber(ansi));
  }
}

void FieldRef::clear(files::RecordBytes& r) const {
  if (isText()) {
    // Clearing fills the width bytes, not a typed value: blanks for text, zero bytes for every
    // numeric type, Real included.
    std::memset(r.data() + offset, ' ', static_cast<std::size_t>(width));
  } else {
    std::memset(r.data() + offset, 0, static_cast<std::size_t>(width));
  }
}

void assignField(const FieldRef& dst, files::RecordBytes& to, const FieldRef& src,
                 const files::RecordBytes& from) {
  // Identical shape means identical encoding, so the bytes are copied with no conversion and no
  // rounding.
  if (dst.type == src.type && dst.width == src.width && dst.places == src.places) {
    std::memcpy(to.data() + dst.offset, from.data() + src.offset,
                static_cast<std::size_t>(dst.width));
  } else if (dst.isText()) {
    dst.setText(to, src.text(from));
  } else {
    // A DECIMAL that cannot hold the value is left as it was rather than cut.
    (void)dst.setNumber(to, src.number(from));
  }
}

bool sameValue(const FieldRef& a, const files::RecordBytes& ra, const FieldRef& b,
               const files::RecordBytes& rb) {
  // Trailing blanks are clipped on both sides, so fields of different widths can still match. Case
  // still counts here, unlike sameKeyValue.
  if (a.isText() && b.isText()) return text::clip(a.text(ra)) == text::clip(b.text(rb));
  return a.number(ra) == b.number(rb);
}

bool sameKeyValue(const FieldRef& a, const files::RecordBytes& ra, const FieldRef& b,
                  const files::RecordBytes& rb) {
  if (a.isText() && b.isText()) {
    // Upper-casing both clipped texts makes "abc " and "ABC" equal, as a key lookup would treat
    // them.
    return text::upper(text::clip(a.text(ra))) == text::upper(text::clip(b.text(rb)));
  }
  return a.number(ra) == b.number(rb);
}

}  // namespace classlib
