#pragma once
// Damage as files meet it, for the readers' bounded random tests: flipped, overwritten and
// all-zero or all-one bytes, a cut, a repeated stretch, a hole.
#include <cstddef>
#include <random>
#include <string>

namespace test_support {

inline std::string damage(std::string s, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n)(rng); };
  const int edits = 1 + static_cast<int>(pick(7));
  for (int i = 0; i < edits && !s.empty(); ++i) {
    const std::size_t at = pick(s.size() - 1);
    switch (pick(5)) {
      case 0:
        s[at] ^= static_cast<char>(1 << pick(7));
        break;
      case 1:
        s[at] = static_cast<char>(pick(255));
        break;
      case 2:
        s[at] = static_cast<char>(pick(1) ? 0xFF : 0x00);
        break;
      case 3:
        s.resize(at);
        break;
      case 4:
        s.insert(at, s.substr(pick(s.size() - 1), pick(64)));
        break;
      default:
        s.erase(at, pick(16));
        break;
    }
  }
  return s;
}

}  // namespace test_support
