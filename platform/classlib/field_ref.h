#pragma once
// A field of a record buffer whatever its type, for code that handles fields it does not know
// in advance (relation links, auto-numbered keys). Numbers and texts convert as the platform
// converts them when a field of one kind is assigned to or compared with one of the other.
#include <cstdint>
#include <string>

#include "platform/files/fields.h"
#include "platform/files/layout.h"

namespace classlib {

struct FieldRef {
  files::FieldType type = files::FieldType::Byte;
  int offset = 0;
  int width = 1;
  int places = 0;

  FieldRef() = default;
  FieldRef(files::FieldType t, int o, int w, int p = 0) : type(t), offset(o), width(w), places(p) {}
  FieldRef(files::ByteField f) : FieldRef(files::FieldType::Byte, f.offset, 1) {}
  FieldRef(files::ShortField f) : FieldRef(files::FieldType::Short, f.offset, 2) {}
  FieldRef(files::LongField f) : FieldRef(files::FieldType::Long, f.offset, 4) {}
  FieldRef(files::RealField f) : FieldRef(files::FieldType::Real, f.offset, 8) {}
  FieldRef(files::StringField f) : FieldRef(files::FieldType::String, f.offset, f.width) {}
  FieldRef(files::DecimalField f)
      : FieldRef(files::FieldType::Decimal, f.offset, f.length, f.places) {}
  static FieldRef of(const files::FieldDecl& d) { return {d.type, d.offset, d.width, d.places}; }

  bool isText() const { return type == files::FieldType::String; }
  double number(const files::RecordBytes& r) const;     // a text field: its numeric value
  std::string text(const files::RecordBytes& r) const;  // a number field: its plain digits
  // The largest value the field can hold (texts: 0).
  double maxValue() const;
  // False when the value does not fit (DECIMAL); integers keep their low bits.
  bool setNumber(files::RecordBytes& r, double v) const;
  void setText(files::RecordBytes& r, const std::string& ansi) const;
  // Zero or blank.
  void clear(files::RecordBytes& r) const;
};

// dst := src, converting between number and text when the kinds differ.
void assignField(const FieldRef& dst, files::RecordBytes& to, const FieldRef& src,
                 const files::RecordBytes& from);
// Equal values: texts by their bytes (trailing blanks ignored), otherwise by numeric value.
bool sameValue(const FieldRef& a, const files::RecordBytes& ra, const FieldRef& b,
               const files::RecordBytes& rb);

// Equal as a key compares them: texts without regard to case, numbers by value.
bool sameKeyValue(const FieldRef& a, const files::RecordBytes& ra, const FieldRef& b,
                  const files::RecordBytes& rb);

}  // namespace classlib
