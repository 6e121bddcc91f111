#include "tables/schema.h"

#include <string>

namespace tables {

files::Layout toLayout(const TableSpec& spec) {
  files::Layout l;
  l.label = std::string(spec.label);
  l.prefix = std::string(spec.prefix);
  l.fileName =
      spec.file.empty() ? std::string(spec.label.substr(0, 8)) + ".TPS" : std::string(spec.file);
  l.recordSize = spec.recordSize;
  l.fields.reserve(spec.fields.size());
  for (const FieldSpec& f : spec.fields) {
    l.fields.push_back({std::string(f.name), f.type, f.offset, f.width, f.places});
  }
  l.keys.reserve(spec.keys.size());
  for (const KeySpec& k : spec.keys) {
    files::KeyDecl key{std::string(k.name), k.unique, {}};
    for (int i = 0; i < schema::partCount(k); ++i) {
      key.components.push_back({schema::fieldIndex(spec.fields, schema::partField(k.parts[i])),
                                schema::isDescending(k.parts[i])});
    }
    l.keys.push_back(std::move(key));
  }
  if (!spec.memo.empty()) l.memo = files::MemoDecl{std::string(spec.memo), spec.memoWidth};
  return l;
}

}  // namespace tables
