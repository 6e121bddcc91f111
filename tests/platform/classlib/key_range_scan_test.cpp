/*
 * Tests scanKeyRange over a four-record table whose one key runs over group then number. The scan
 * starts from the key values in the record buffer. One form calls a range predicate after each
 * read and ends at the first record outside it. The other takes a count of leading key components
 * that must equal the buffer's. Both run a step for each record in range, which can stop the scan,
 * and return how many records were processed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/classlib/error_class.h"
#include "platform/classlib/key_range_scan.h"
#include "platform/files/fields.h"
#include "temp_folder.h"

namespace {

using classlib::FileManager;
using classlib::ScanStep;

const files::ShortField grupo{0};
const files::ShortField numero{2};

class Access : public FileManager {
 public:
  // Unlike a lazily set-up access object, this one sets itself up in the constructor. create =
  // true makes the file on the first insert.
  Access() : table(makeLayout()) {
    init();
    FileManager::init(table, classlib::globalErrors());
    create = true;
    fileNameValue = "SCAN";
  }
  static files::Layout makeLayout() {
    // 4-byte record of two shorts; the key over both fields orders records by group, then number.
    files::Layout l{"SCAN", "SCA", "SCAN.TPS", 4, {}, {}, {}};
    l.fields = {{"GRUPO", files::FieldType::Short, 0, 2},
                {"NUMERO", files::FieldType::Short, 2, 2}};
    l.keys = {{"KGRUPO", true, {{0}, {1}}}};
    return l;
  }
  files::TableFile table;
};

class KeyRangeScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = std::make_shared<classlib::RecordingSink>();
    classlib::globalErrors().setSink(sink);
    access = std::make_unique<Access>();
    // Records (2,1), (2,2), (3,1) and (5,1), so groups 4 and 6 are empty and 5 is the last.
    for (auto [g, n] : {std::pair{2, 1}, {2, 2}, {3, 1}, {5, 1}}) {
      access->table.clear();
      grupo.set(access->table.record(), static_cast<std::int16_t>(g));
      numero.set(access->table.record(), static_cast<std::int16_t>(n));
      EXPECT_EQ(access->insert(), classlib::kLevelBenign);
    }
  }
  void TearDown() override {
    // Closes the table before the temporary folder, destroyed after TearDown, is removed.
    access->kill();
    classlib::globalErrors().setSink(nullptr);
  }
  classlib_test::TempFolder folder;
  std::shared_ptr<classlib::RecordingSink> sink;
  std::unique_ptr<Access> access;
};

TEST_F(KeyRangeScanTest, ReadsTheRangeOnceAndStopsAtItsEnd) {
  const struct {
    int group;  // 0: no range values, the whole table
    int reads;
    std::vector<int> processed;  // numbers * 10 + group
  } cases[] = {
      {2, 3, {12, 22}},          // the range, then one read past it
      {4, 1, {}},                // empty range before other records: one read, none processed
      {6, 0, {}},                // range at the end: nothing read
      {5, 1, {15}},              // last record: no read after it
      {0, 4, {12, 22, 13, 15}},  // whole table in key order
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    access->table.clear();
    grupo.set(access->table.record(), static_cast<std::int16_t>(c.group));
    int reads = 0;
    std::vector<int> processed;
    const auto count = classlib::scanKeyRange(
        *access, 0,
        [&] {
          ++reads;
          // The predicate sees each record the scan reads, including the one that ends the range.
          return c.group == 0 || grupo.get(access->buffer()) == c.group;
        },
        [&] {
          // Encodes number * 10 + group, e.g. (2,1) gives 12.
          processed.push_back(numero.get(access->buffer()) * 10 + grupo.get(access->buffer()));
          return ScanStep::Continue;
        });
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(processed, c.processed);
    EXPECT_EQ(count, static_cast<std::int64_t>(c.processed.size()));
  }
}

TEST_F(KeyRangeScanTest, LeadingComponentsFormTheRange) {
  access->table.clear();
  grupo.set(access->table.record(), 2);
  std::vector<int> numbers;
  // One leading component: the range is every record with group 2, giving numbers 1 and 2.
  classlib::scanKeyRange(*access, 0, 1, [&] {
    numbers.push_back(numero.get(access->buffer()));
    return ScanStep::Continue;
  });
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
}

TEST_F(KeyRangeScanTest, StopAndAFailingNextEndTheScan) {
  access->table.clear();
  // Zero components with a cleared buffer cover the whole table. Stop after the first record gives
  // a count of 1.
  EXPECT_EQ(classlib::scanKeyRange(*access, 0, 0, [] { return ScanStep::Stop; }), 1);
  access->table.clear();
  const auto count = classlib::scanKeyRange(*access, 0, 0, [&] {
    // Closing the table makes the following read fail, which ends the scan with the one record
    // counted.
    access->table.close();  // the next read fails
    return ScanStep::Continue;
  });
  EXPECT_EQ(count, 1);
}

}  // namespace
