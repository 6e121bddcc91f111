#include "platform/sheet/reader_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Areas added and removed in any order, across blocks of rows and as whole columns: every
// cell answers exactly the formulas whose areas hold it, as a plain list of areas would.
TEST(ReaderIndex, AnswersTheFormulasWhoseAreasHoldTheCell) {
  sheet::ReaderIndex index;
  std::vector<std::pair<sheet::Area, std::uint32_t>> listed;
  std::mt19937 rng(11);
  const int rows[] = {1, 2, 255, 256, 257, 600, 5000};
  for (int step = 0; step < 3000; ++step) {
    if (!listed.empty() && rng() % 3 == 0) {
      const std::size_t k = rng() % listed.size();
      index.remove(listed[k].first, listed[k].second);
      listed.erase(listed.begin() + std::ptrdiff_t(k));
      continue;
    }
    const int r1 = rows[rng() % std::size(rows)];
    const int height = rng() % 8 == 0 ? sheet::kMaxRows - r1 + 1 : int(rng() % 3) + 1;
    const int c1 = int(rng() % 5) + 1;
    const sheet::Area a{r1, c1, r1 + height - 1, c1 + int(rng() % 3)};
    const auto formula = std::uint32_t(rng() % 50);
    index.add(a, formula);
    listed.emplace_back(a, formula);
  }
  for (int row : {1, 2, 3, 255, 256, 257, 258, 600, 602, 5000, 5002, 9000})
    for (int col = 1; col <= 8; ++col) {
      std::vector<std::uint32_t> got, want;
      index.forEachReader(row, col, [&](std::uint32_t f) { got.push_back(f); });
      for (const auto& [a, f] : listed)
        if (a.contains(row, col)) want.push_back(f);
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want) << row << "," << col;
    }
}

}  // namespace
