// The read-ahead sized from the last scan and the runs of reads are shortcuts: a random mix of
// scans, gets, writes, bookmarks and restores must read the same records with them as one record
// per query outside any run.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/files/read_run.h"
#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

std::string seen(TableFile& t) {
  if (errorCode() != 0) return "error " + std::to_string(errorCode());
  const auto& r = t.record();
  return std::to_string(L::FORMULA.get(r)) + "/" + std::to_string(L::INGREDIENTE.get(r)) + " " +
         std::to_string(L::CANT.get(r)) + " " + L::NOMBRE.get(r);
}

// Everything the mix read, in order, from a fresh file made from `seed`.
std::vector<std::string> mix(unsigned seed) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return int(random() % unsigned(n)); };
  std::vector<std::string> out;
  TableFile t(linesLayout());
  std::vector<Line> lines;
  for (int i = 1; i <= 40; ++i)
    lines.push_back({1, std::int16_t(1 + i % 3), std::int16_t(i), 0, "", "N" + std::to_string(i), 0,
                     0, std::int32_t(below(5))});
  makeLines(t, lines);
  TableFile other(linesLayout());
  other.open();
  int added = 100;
  const int keys[] = {L::KFORMULA, L::KNOMBRE, L::KCANT, -1};
  std::optional<TableFile::Bookmark> mark;
  for (int step = 0; step < 300; ++step) {
    switch (below(8)) {
      case 0:
      case 1: {  // a scan from a key value, or in record order
        const int key = keys[below(4)];
        t.clear();
        if (key < 0) {
          t.setFile();
        } else {
          L::FORMULA.set(t.record(), std::int16_t(1 + below(3)));
          L::NOMBRE.set(t.record(), "N" + std::to_string(below(40)));
          L::CANT.set(t.record(), below(5));
          t.setKey(key);
        }
        out.push_back("scan " + std::to_string(key));
        break;
      }
      case 2:
      case 3: {
        for (int n = 1 + below(6); n > 0; --n) {
          t.next();
          out.push_back(seen(t));
        }
        break;
      }
      case 4:  // a write through this open or another one
        addLine(below(2) ? t : other, {1, std::int16_t(1 + below(3)), std::int16_t(++added), 0, "",
                                       "M" + std::to_string(added), 0, 0, std::int32_t(below(5))});
        out.push_back("added " + std::to_string(added));
        break;
      case 5:  // the current record changed
        if (errorCode() == 0) {
          L::CANT.set(t.record(), below(5));
          t.put();
          out.push_back("put " + std::to_string(errorCode()));
        }
        break;
      case 6:
        mark = t.bookmark();
        out.push_back("bookmark");
        break;
      case 7:
        if (mark) {
          t.restore(*mark);
          out.push_back("restored " + seen(t));
        }
        break;
    }
  }
  t.close();
  other.close();
  return out;
}

class ScanEquivalenceTest : public TempFolder {
 protected:
  void TearDown() override {
    files::setFixedReadAhead(0);
    files::setReadRunSlice(std::chrono::milliseconds(20));
    TempFolder::TearDown();
  }
};

TEST_F(ScanEquivalenceTest, SizedReadAheadAndReadRunsReadWhatOneRecordAtATimeReads) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    bool sized;                         // the read-ahead sized from the scans, else 1
    std::optional<milliseconds> slice;  // inside a run of reads with this slice
  };
  const Case cases[] = {
      {"sized", true, std::nullopt},
      {"sized, run with slices of 0", true, milliseconds(0)},
      {"sized, run with slices of 20 ms", true, milliseconds(20)},
      {"sized, run without an end to its slice", true, milliseconds(24LL * 3600 * 1000)},
      {"one at a time, run with slices of 0", false, milliseconds(0)},
  };
  for (unsigned seed = 1; seed <= 3; ++seed) {
    files::setFixedReadAhead(1);
    const std::vector<std::string> plain = mix(seed);
    ASSERT_GT(plain.size(), 100u);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      files::setFixedReadAhead(c.sized ? 0 : 1);
      std::optional<files::ReadRun> run;
      if (c.slice) {
        files::setReadRunSlice(*c.slice);
        run.emplace();
      }
      EXPECT_EQ(mix(seed), plain);
    }
  }
}

}  // namespace
