// Damaged and random files and records: the driver answers with an error code, never crashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>

#include "platform/files/key_image.h"
#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

class RandomInputTest : public TempFolder {};

TEST_F(RandomInputTest, DamagedFilesOpenOrAreRefusedWithoutCrashing) {
  {
    // The good file is built in its own scope, so its table is closed before the bytes are copied.
    TableFile t(linesLayout());
    std::vector<Line> lines;
    for (std::int16_t i = 1; i <= 40; ++i) {
      lines.push_back({1, i, i, i * 0.5, "", "N" + std::to_string(i), 0, 0, i, "memo"});
    }
    makeLines(t, lines);
  }
  const std::string good = readBytes("LINES.TPS");
  // A fixed seed makes every round repeat exactly from run to run.
  std::mt19937 rng(12345);
  // These are the codes the driver may answer with; any other value, or a crash, fails the test.
  const std::set<int> allowed = {0,
                                 files::kAccessDenied,
                                 files::kRecordNotAvailable,
                                 files::kRecordNotFound,
                                 files::kCreatesDuplicateKey,
                                 files::kInvalidRecordDeclaration,
                                 files::kFileSystemError};
  for (int round = 0; round < 600; ++round) {
    std::string damaged = good;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % damaged.size();
      // Each edit either sets a random byte, cuts the file at that point, or flips one bit.
      switch (rng() % 3) {
        case 0:
          damaged[at] = static_cast<char>(rng());
          break;
        case 1:
          damaged.resize(at);
          break;
        default:
          damaged[at] ^= static_cast<char>(1u << (rng() % 8));
      }
      // A cut to length zero leaves no byte to pick, so the edits stop there.
      if (damaged.empty()) break;
    }
    // Round 0 and every fiftieth round after it replace the file with up to 4095 random bytes,
    // possibly none.
    if (round % 50 == 0) {  // now and then, bytes with no structure at all
      damaged.assign(rng() % 4096, '\0');
      for (char& c : damaged) c = static_cast<char>(rng());
    }
    writeBytes("LINES.TPS", damaged);
    // Deletes any journal file beside LINES.TPS, so each round starts from the bytes just written.
    std::remove("LINES.TPS-journal");
    TableFile t(linesLayout());
    // Odd rounds open read-write and even rounds read-only, so the add below meets both modes.
    t.open(round % 2 ? files::kReadWriteDenyNone : files::kReadOnlyDenyNone);
    ASSERT_TRUE(allowed.count(errorCode())) << errorCode();
    if (!t.isOpen()) continue;
    t.setFile();
    // Reads are capped, so a damaged file cannot hold the test in a loop.
    for (int n = 0; n < 100 && !t.eof(); ++n) t.next();
    ASSERT_TRUE(allowed.count(errorCode())) << errorCode();
    // Keys 0 to 4 cover all five keys of the layout.
    for (int key = 0; key < 5; ++key) {
      t.clear();
      t.setKey(key);
      for (int n = 0; n < 50; ++n) {
        t.next();
        if (errorCode() != 0) break;
      }
      ASSERT_TRUE(allowed.count(errorCode())) << errorCode();
    }
    fill(t, {1, 99, 99});
    t.add();
    ASSERT_TRUE(allowed.count(errorCode())) << errorCode();
  }
}

TEST(RandomRecords, KeyImagesOfArbitraryBytesStayInBounds) {
  std::mt19937 rng(99);
  const files::Layout l = linesLayout();
  for (int round = 0; round < 5000; ++round) {
    // Lengths from 0 to 79 fall both below and above the 54-byte record.
    files::RecordBytes r(rng() % 80);  // shorter and longer than the record
    for (auto& b : r) b = static_cast<std::uint8_t>(rng());
    for (const files::KeyDecl& k : l.keys) {
      const std::string img = files::keyImageAlways(l, k, r);
      std::size_t width = 0;
      for (const auto& c : k.components) {
        const auto& f = l.fields[static_cast<std::size_t>(c.field)];
        // A Decimal component is imaged as 8 bytes whatever its width; every other type takes its
        // own width.
        width += f.type == files::FieldType::Decimal ? 8 : static_cast<std::size_t>(f.width);
      }
      ASSERT_EQ(img.size(), width);
    }
  }
}

}  // namespace
