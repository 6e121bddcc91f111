#pragma once
// A record layout as the table-file driver sees it: fields, keys and memo of one file. The
// system's tables are declared with these in tables/; the driver knows no table by name.
#include <optional>
#include <string>
#include <vector>

namespace files {

enum class FieldType { Byte, Short, Long, Real, String, Decimal };

struct FieldDecl {
  std::string name;  // upper case, without the prefix ("CODIGO")
  FieldType type;
  int offset;      // byte position in the record
  int width;       // bytes
  int places = 0;  // DECIMAL only
};

struct KeyComponent {
  int field;  // index into Layout::fields
  bool descending = false;
};

// Every key is NOCASE and OPT (a record whose key fields are all zero or blank is in no entry).
struct KeyDecl {
  std::string name;  // upper case, without the prefix ("KCODIGO")
  bool unique = true;
  std::vector<KeyComponent> components;
};

struct MemoDecl {
  std::string name;
  int width;
};

struct Layout {
  std::string label;     // "FORMULAS"
  std::string prefix;    // "FOR"
  std::string fileName;  // "FORMULAS.TPS"
  int recordSize = 0;
  std::vector<FieldDecl> fields;
  std::vector<KeyDecl> keys;
  std::optional<MemoDecl> memo;

  // The stored layout signature (one line per item, joined by "\n").
  std::string signature() const;
  int fieldIndex(std::string_view name) const;  // -1 when absent
  int keyIndex(std::string_view name) const;    // -1 when absent
};

}  // namespace files
