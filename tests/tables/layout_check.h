/*
 * Shared gtest helpers that inspect a files::Layout. keyLine renders a key declaration as one
 * comma-separated line, while fieldNames and field list fields or find one by name. expectSound
 * checks a layout against itself, and expectBuiltFrom compares it field by field and key by key
 * with the TableDef it comes from. expectBuiltFrom builds the expected key line from the def's
 * part strings and compares it with keyLine's output, so both sides must use the same
 * ",UNIQUE"/",DUP" flag and the same "-" mark for descending components.
 */
#pragma once
// Shared checks of a files::Layout, used by the tests of the current and the older layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/layout.h"
#include "tables/schema.h"

namespace tables::testing {

// A key as one line: "KSOLUCION,UNIQUE,COMPLEJO,FORMULA,-ORDENS,-SOLUCION,INGREDIENTE".
inline std::string keyLine(const files::Layout& l, const files::KeyDecl& k) {
  // The flag follows the name directly, so a unique key KX starts "KX,UNIQUE" and one that allows
  // duplicates starts "KX,DUP".
  std::string s = k.name + (k.unique ? ",UNIQUE" : ",DUP");
  for (const files::KeyComponent& c : k.components) {
    s += ",";
    if (c.descending) s += "-";
    // c.field is an index into l.fields, and at() throws on an index out of range instead of
    // reading past the vector.
    s += l.fields.at(static_cast<std::size_t>(c.field)).name;
  }
  return s;
}

inline std::vector<std::string> fieldNames(const files::Layout& l) {
  std::vector<std::string> v;
  for (const files::FieldDecl& f : l.fields) v.push_back(f.name);
  return v;
}

// Linear scan by exact, case-sensitive name that returns the first match or nullptr; the pointer
// is valid only while the layout lives.
inline const files::FieldDecl* field(const files::Layout& l, std::string_view name) {
  for (const files::FieldDecl& f : l.fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Fields follow each other with no gaps, each as wide as its type, filling the record;
// keys name existing, distinct fields.
inline void expectSound(const files::Layout& l) {
  SCOPED_TRACE(l.label);
  // next is where the following field must begin. Fields 2, 4 and 35 wide make it run 0, 2, 6, 41,
  // and the final value must equal recordSize.
  int next = 0;
  for (const files::FieldDecl& f : l.fields) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.offset, next);
    EXPECT_GT(f.width, 0);
    // A type for which fixedWidth returns 0 is held only to a positive width.
    if (const int w = fixedWidth(f.type); w != 0) {
      EXPECT_EQ(f.width, w);
    }
    // Only a Decimal may declare places; every other type must keep 0.
    if (f.type != files::FieldType::Decimal) {
      EXPECT_EQ(f.places, 0);
    }
    next = f.offset + f.width;
  }
  EXPECT_EQ(next, l.recordSize);
  for (const files::KeyDecl& k : l.keys) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.name.substr(0, 1), "K");
    // ASSERT returns from expectSound itself, so the keys after an empty one go unchecked.
    ASSERT_FALSE(k.components.empty());
    // used is rebuilt for each key, so one field twice in the same key fails, but two keys may
    // share a field.
    std::vector<bool> used(l.fields.size());
    for (const files::KeyComponent& c : k.components) {
      // The bounds are checked before c.field indexes used, so a bad index stops here instead of
      // writing out of range.
      ASSERT_GE(c.field, 0);
      ASSERT_LT(c.field, static_cast<int>(l.fields.size()));
      EXPECT_FALSE(used[static_cast<std::size_t>(c.field)]);
      used[static_cast<std::size_t>(c.field)] = true;
    }
  }
  if (l.memo) {
    EXPECT_EQ(l.memo->width, 1000);
  }
}

// The driver's layout carries every field of the constant data unchanged.
inline void expectBuiltFrom(const files::Layout& l, const TableDef& def) {
  SCOPED_TRACE(l.label);
  EXPECT_EQ(l.label, def.label);
  EXPECT_EQ(l.prefix, def.prefix);
  EXPECT_EQ(l.recordSize, def.recordSize);
  // The count is asserted before the loop so l.fields[i] is never read past its end.
  ASSERT_EQ(l.fields.size(), def.fields.size());
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    EXPECT_EQ(l.fields[i].name, f.name);
    EXPECT_EQ(l.fields[i].type, f.type) << f.name;
    EXPECT_EQ(l.fields[i].offset, f.offset) << f.name;
    EXPECT_EQ(l.fields[i].width, f.width) << f.name;
    EXPECT_EQ(l.fields[i].places, f.places) << f.name;
  }
  ASSERT_EQ(l.keys.size(), def.keys.size());
  for (std::size_t i = 0; i < def.keys.size(); ++i) {
    // The def's part strings are appended as they are, so a descending part must already carry the
    // "-" that keyLine prints.
    std::string want = std::string(def.keys[i].name) + (def.keys[i].unique ? ",UNIQUE" : ",DUP");
    for (int p = 0; p < schema::partCount(def.keys[i]); ++p) {
      want += "," + std::string(def.keys[i].parts[p]);
    }
    EXPECT_EQ(keyLine(l, l.keys[i]), want);
  }
  EXPECT_EQ(l.memo.has_value(), !def.memo.empty());
}

}  // namespace tables::testing
