/*
 * Copies a TableDef's compile-time views into an owning files::Layout, turning each key's field
 * names into field indices and each leading '-' into a descending flag.
 */
#include "tables/schema.h"

#include <string>

namespace tables {

files::Layout toLayout(const TableDef& def) {
  files::Layout l;
  l.label = std::string(def.label);
  l.prefix = std::string(def.prefix);
  // With no file given, the label's first 8 characters get .TPS appended: INGREDIENTES gives
  // INGREDIE.TPS.
  l.fileName =
      def.file.empty() ? std::string(def.label.substr(0, 8)) + ".TPS" : std::string(def.file);
  l.recordSize = def.recordSize;
  l.fields.reserve(def.fields.size());
  for (const FieldDef& f : def.fields) {
    l.fields.push_back({std::string(f.name), f.type, f.offset, f.width, f.places});
  }
  l.keys.reserve(def.keys.size());
  for (const KeyDef& k : def.keys) {
    files::KeyDecl key{std::string(k.name), k.unique, {}};
    for (int i = 0; i < schema::partCount(k); ++i) {
      key.components.push_back({schema::fieldIndex(def.fields, schema::partField(k.parts[i])),
                                schema::isDescending(k.parts[i])});
    }
    l.keys.push_back(std::move(key));
  }
  if (!def.memo.empty()) l.memo = files::MemoDecl{std::string(def.memo), def.memoWidth};
  return l;
}

}  // namespace tables
