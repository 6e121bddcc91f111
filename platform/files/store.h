#pragma once
// The stored form of a table file: its schema, its declaration rows and the key indexes.
#include <string>

#include "platform/files/db.h"
#include "platform/files/layout.h"

namespace files::store {

inline constexpr int kApplicationId = 1413893169;
inline constexpr int kUserVersion = 1;

// Writes an empty table file in `layout` at `path` (which must not exist). Driver code.
int createEmpty(const std::string& path, const Layout& layout);

// Whether the open database is one of ours in `layout`; reads nothing but the header and
// `decl`. 0, or 47 (the status set), or another driver code for an engine failure.
int checkLayout(db::Connection& c, const Layout& layout, bool& keysBuilt);

std::string keyColumn(std::size_t key);  // "k1" for the first key
std::string indexSql(const Layout& layout, std::size_t key);
std::string dropIndexSql(std::size_t key);

}  // namespace files::store
