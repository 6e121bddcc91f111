/*
 * Interns texts: an equal text gets back its first index, and a new one is appended and indexed.
 */
#include "platform/sheet/text_pool.h"

namespace sheet {

std::uint32_t TextPool::intern(std::string_view s) {
  if (const auto it = index_.find(s); it != index_.end()) return it->second;
  const auto i = std::uint32_t(texts_.size());
  texts_.emplace_back(s);
  index_.emplace(texts_.back(), i);
  return i;
}

}  // namespace sheet
