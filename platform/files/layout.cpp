/*
 * Renders a layout as a text signature and looks fields and keys up by name, comparing names in
 * upper case throughout.
 */
#include "platform/files/layout.h"

#include "platform/text/cp1252.h"

namespace files {

namespace {

std::string typeText(const FieldDecl& f) {
  switch (f.type) {
    case FieldType::Byte:
      return "BYTE";
    case FieldType::Short:
      return "SHORT";
    case FieldType::Long:
      return "LONG";
    case FieldType::Real:
      return "REAL";
    case FieldType::String:
      return "STRING(" + std::to_string(f.width) + ")";
    case FieldType::Decimal:
      return "DECIMAL(" + std::to_string(f.width) + "," + std::to_string(f.places) + ")";
  }
  return "?";
}

}  // namespace

std::string Layout::signature() const {
  // Lines give the record size, then each field's name, type and offset, each key with its
  // uniqueness and its component names, then the memo. For example, a STRING(20) at offset 4 named
  // Codigo gives "field=CODIGO,STRING(20),4".
  std::string s = "rec=" + std::to_string(recordSize);
  for (const FieldDecl& f : fields) {
    s += "\nfield=" + text::upper(f.name) + "," + typeText(f) + "," + std::to_string(f.offset);
  }
  for (const KeyDecl& k : keys) {
    s += "\nkey=" + text::upper(k.name) + (k.unique ? ",UNIQUE" : ",DUP");
    for (const KeyComponent& c : k.components) {
      s += ",";
      if (c.descending) s += "-";
      // An out-of-range component index is written as "?" instead of being read out of bounds.
      if (c.field >= 0 && c.field < static_cast<int>(fields.size())) {
        s += text::upper(fields[static_cast<std::size_t>(c.field)].name);
      } else {
        s += "?";
      }
    }
  }
  if (memo) s += "\nmemo=" + text::upper(memo->name) + "," + std::to_string(memo->width);
  return s;
}

int Layout::fieldIndex(std::string_view name) const {
  const std::string wanted = text::upper(name);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The first match wins, so two names that differ only in case resolve to the earlier one.
    if (text::upper(fields[i].name) == wanted) return static_cast<int>(i);
  }
  return -1;
}

int Layout::keyIndex(std::string_view name) const {
  const std::string wanted = text::upper(name);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (text::upper(keys[i].name) == wanted) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace files
