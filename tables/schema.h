#pragma once
// The vocabulary the table declarations are written in. Each table is written down once, as
// constant data (TableDef); the typed field constants and key numbers of its namespace are
// looked up in that data by name at compile time, so a constant cannot disagree with the
// layout, and wellFormed() rejects at compile time a layout whose offsets leave a gap or
// overlap, whose widths do not add up to the record, or whose key names an unknown field.
// These layouts are a stored format shared with other programs: a wrong offset corrupts data.
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/files/fields.h"
#include "platform/files/layout.h"

namespace tables {

inline constexpr files::FieldType BYTE = files::FieldType::Byte;
inline constexpr files::FieldType SHORT = files::FieldType::Short;
inline constexpr files::FieldType LONG = files::FieldType::Long;
inline constexpr files::FieldType REAL = files::FieldType::Real;
inline constexpr files::FieldType STRING = files::FieldType::String;
inline constexpr files::FieldType DECIMAL = files::FieldType::Decimal;

inline constexpr bool UNIQUE = true;
inline constexpr bool DUP = false;

// Bytes of the fixed-width types; 0 for STRING and DECIMAL, whose width is declared.
constexpr int fixedWidth(files::FieldType t) {
  switch (t) {
    case files::FieldType::Byte:
      return 1;
    case files::FieldType::Short:
      return 2;
    case files::FieldType::Long:
      return 4;
    case files::FieldType::Real:
      return 8;
    default:
      return 0;
  }
}

struct FieldDef {
  std::string_view name;
  files::FieldType type;
  int offset;
  int width;
  int places;
  // STRING(n): {"NOMBRE", STRING, 8, 35}; DECIMAL: {"BASE", DECIMAL, 66, 3, 2}; others
  // take their type's width: {"COMPLEJO", SHORT, 0}.
  constexpr FieldDef(std::string_view n, files::FieldType t, int off, int w = 0, int p = 0)
      : name(n), type(t), offset(off), width(fixedWidth(t) != 0 ? fixedWidth(t) : w), places(p) {}
};

inline constexpr int kMaxKeyParts = 6;

// A key component is a field name, with a leading "-" when it is descending.
struct KeyDef {
  std::string_view name;
  bool unique;
  std::string_view parts[kMaxKeyParts];
};

struct TableDef {
  std::string_view label;
  std::string_view prefix;
  int recordSize;
  std::span<const FieldDef> fields;
  std::span<const KeyDef> keys;
  std::string_view memo = {};  // empty: the table has no memo
  int memoWidth = 0;
  std::string_view file = {};  // empty: the label cut to 8 plus ".TPS"
};

namespace schema {

constexpr bool isDescending(std::string_view part) {
  return !part.empty() && part[0] == '-';
}
constexpr std::string_view partField(std::string_view part) {
  return isDescending(part) ? part.substr(1) : part;
}

constexpr int partCount(const KeyDef& k) {
  int n = 0;
  while (n < kMaxKeyParts && !k.parts[n].empty()) ++n;
  return n;
}

constexpr int fieldIndex(std::span<const FieldDef> fields, std::string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

constexpr int keyIndex(std::span<const KeyDef> keys, std::string_view name) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

constexpr bool fieldWellFormed(const FieldDef& f) {
  if (f.name.empty() || f.width <= 0) return false;
  if (f.type == files::FieldType::Decimal) {
    // 2L-1 digits must hold the places and fit an int64 once scaled.
    return f.width <= 9 && f.places >= 0 && f.places <= 2 * f.width - 1;
  }
  return f.places == 0;
}

constexpr bool keyWellFormed(const KeyDef& k, std::span<const FieldDef> fields) {
  const int n = partCount(k);
  if (k.name.empty() || k.name[0] != 'K' || n == 0) return false;
  for (int i = n; i < kMaxKeyParts; ++i) {
    if (!k.parts[i].empty()) return false;  // a hole in the component list
  }
  for (int i = 0; i < n; ++i) {
    if (fieldIndex(fields, partField(k.parts[i])) < 0) return false;
    for (int j = 0; j < i; ++j) {
      if (partField(k.parts[i]) == partField(k.parts[j])) return false;
    }
  }
  return true;
}

// Fields follow each other with no gaps; names are unique; keys name declared fields.
constexpr bool wellFormed(const TableDef& t) {
  if (t.label.empty() || t.prefix.empty() || t.fields.empty() || t.keys.empty()) return false;
  int next = 0;
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    const FieldDef& f = t.fields[i];
    if (!fieldWellFormed(f) || f.offset != next) return false;
    if (fieldIndex(t.fields, f.name) != static_cast<int>(i)) return false;
    next += f.width;
  }
  if (next != t.recordSize) return false;
  for (std::size_t i = 0; i < t.keys.size(); ++i) {
    if (!keyWellFormed(t.keys[i], t.fields)) return false;
    if (keyIndex(t.keys, t.keys[i].name) != static_cast<int>(i)) return false;
  }
  return t.memo.empty() == (t.memoWidth == 0);
}

// Throwing inside a consteval function makes the constant ill-formed: an unknown name or a
// constant declared with the wrong type does not compile.
consteval const FieldDef& find(std::span<const FieldDef> fields, std::string_view name) {
  const int i = fieldIndex(fields, name);
  if (i < 0) throw "no such field";
  return fields[static_cast<std::size_t>(i)];
}

template <typename Ref>
consteval Ref field(std::span<const FieldDef> fields, std::string_view name) {
  const FieldDef& f = find(fields, name);
  if constexpr (std::is_same_v<Ref, files::ByteField>) {
    if (f.type != files::FieldType::Byte) throw "not a BYTE";
    return Ref{f.offset};
  } else if constexpr (std::is_same_v<Ref, files::ShortField>) {
    if (f.type != files::FieldType::Short) throw "not a SHORT";
    return Ref{f.offset};
  } else if constexpr (std::is_same_v<Ref, files::LongField>) {
    if (f.type != files::FieldType::Long) throw "not a LONG";
    return Ref{f.offset};
  } else if constexpr (std::is_same_v<Ref, files::RealField>) {
    if (f.type != files::FieldType::Real) throw "not a REAL";
    return Ref{f.offset};
  } else if constexpr (std::is_same_v<Ref, files::StringField>) {
    if (f.type != files::FieldType::String) throw "not a STRING";
    return Ref{f.offset, f.width};
  } else {
    static_assert(std::is_same_v<Ref, files::DecimalField>);
    if (f.type != files::FieldType::Decimal) throw "not a DECIMAL";
    return Ref{f.offset, f.width, f.places};
  }
}

consteval int key(std::span<const KeyDef> keys, std::string_view name) {
  const int i = keyIndex(keys, name);
  if (i < 0) throw "no such key";
  return i;
}

}  // namespace schema

// Builds the driver's description of a table from its constant data.
files::Layout toLayout(const TableDef& def);

}  // namespace tables

// Inside a table's namespace (which declares kFields and kKeys): one typed constant per field
// and one number per key, named exactly as the field or key.
// A field is bound to its layout's field list: layouts that share one (an intermediate layout
// written under one label and read under another) share their records.
#define TABLES_FIELD(KIND, NAME)                                           \
  inline constexpr files::LayoutField<&kFields, files::KIND##Field> NAME { \
    ::tables::schema::field<files::KIND##Field>(kFields, #NAME)            \
  }
// Inside a table's namespace, after kFields: its record types, and record(bytes), which tags a
// buffer known to hold a record of this layout (one built for it, one read from its file).
#define TABLES_RECORD()                                        \
  using Record = files::RecordOf<&kFields>;                    \
  using ConstRecord = files::ConstRecordOf<&kFields>;          \
  inline Record record(files::RecordBytes& bytes) {            \
    return Record(bytes);                                      \
  }                                                            \
  inline ConstRecord record(const files::RecordBytes& bytes) { \
    return ConstRecord(bytes);                                 \
  }                                                            \
  static_assert(true)
#define TABLES_KEY(NAME) inline constexpr int NAME = ::tables::schema::key(kKeys, #NAME)
