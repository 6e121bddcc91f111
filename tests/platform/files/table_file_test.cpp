/*
 * Tests a record-oriented table file: byte-exact round trips of every field type, blank and zero
 * clearing, and key lookups. They also cover add, put and refused writes, physical and key-ordered
 * reading, batched writes with stream and flush, and access modes. The tests share one pattern:
 * fill the record buffer, call a statement, then check the thread's errorCode() and the buffer or
 * memo. Failed get, add and put leave no current record, so a following put reports
 * kRecordNotAvailable. That dependency is checked in several tests.
 */
#include "platform/files/table_file.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

class TableFileTest : public TempFolder {};

TEST_F(TableFileTest, EveryFieldTypeRoundTripsByteForByte) {
  const files::Layout layout = linesLayout();
  files::RecordBytes written;
  {
    TableFile t(layout);
    makeLines(t, {});
    fill(t, {-7, 300, 12, -2.5, "99999", text::ansi("Maíz"), -1234.56, 200, -123456,
             text::ansi("ración ñ")});
    written = t.record();
    t.add();
    ASSERT_EQ(errorCode(), 0);
    t.close();
  }
  TableFile t(layout);
  t.open(files::kReadOnlyDenyNone);
  ASSERT_EQ(errorCode(), 0);
  t.clear();
  // After clear, only these three fields are given, and get by KFORMULA must still find the record
  // and refill every other byte.
  L::COMPLEJO.set(t.record(), -7);
  L::FORMULA.set(t.record(), 300);
  L::INGREDIENTE.set(t.record(), 12);
  t.get(L::KFORMULA);
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(t.record(), written);
  EXPECT_EQ(L::SOLUCION.get(t.record()), -2.5);
  EXPECT_EQ(L::NOMBRE.get(t.record()), text::fixed(text::ansi("Maíz"), 10));
  EXPECT_EQ(L::PRECIO.get(t.record()), -1234.56);
  EXPECT_EQ(L::FLAG.get(t.record()), 200);
  EXPECT_EQ(L::CANT.get(t.record()), -123456);
  // The memo comes back padded to its fixed width of 40, like NOMBRE to 10.
  EXPECT_EQ(t.memo(), text::fixed(text::ansi("ración ñ"), 40));
}

TEST_F(TableFileTest, ClearBlanksTextAndMemoAndZeroesNumbers) {
  TableFile t(linesLayout());
  fill(t, {1, 2, 3, 4.5, "x", "y", 6, 7, 8, "old memo"});
  t.clear();
  EXPECT_EQ(errorCode(), 0);
  files::RecordBytes expected(54, 0);
  // Of the 54 record bytes, offsets 14 through 43 are expected as spaces after clear and all the
  // rest as zero.
  std::fill(expected.begin() + 14, expected.begin() + 44, ' ');
  EXPECT_EQ(t.record(), expected);
  EXPECT_EQ(t.memo(), std::string(40, ' '));
}

TEST_F(TableFileTest, GetNotFoundKeepsTheBufferAndLeavesNoCurrentRecord) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1, 0, "", "A", 0, 0, 0, "first memo"}});
  fill(t, {1, 1, 2, 0, "", "B", 0, 0, 0, "typed"});
  const files::RecordBytes before = t.record();
  t.get(L::KFORMULA);
  EXPECT_EQ(errorCode(), files::kRecordNotFound);
  EXPECT_EQ(files::errorText(), "Record Not Found");
  // A miss leaves both the typed record and the typed memo in place, so the caller can still see
  // what was searched for.
  EXPECT_EQ(t.record(), before);
  EXPECT_EQ(t.memo(), text::fixed("typed", 40));
  t.put();  // nothing to rewrite
  EXPECT_EQ(errorCode(), files::kRecordNotAvailable);
  EXPECT_EQ(t.records(), 1);

  // Only the key fields matter for the lookup; the blank name and memo are overwritten by the
  // stored record.
  fill(t, {1, 1, 1, 0, "", "", 0, 0, 0, ""});
  t.get(L::KFORMULA);
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(L::NOMBRE.get(t.record()), text::fixed("A", 10));
  EXPECT_EQ(t.memo(), text::fixed("first memo", 40));
}

TEST_F(TableFileTest, GetWithNoKeyValueFindsNothing) {
  TableFile t(linesLayout());
  makeLines(t, {{0, 0, 0, 1, "", "", 0, 0, 0, ""}});
  // After clear every key field is zero, and the stored record's key is zero too except SOLUCION,
  // yet get finds nothing.
  t.clear();
  t.get(L::KFORMULA);
  EXPECT_EQ(errorCode(), files::kRecordNotFound);
}

TEST_F(TableFileTest, RefusedAddWritesNothingAndLeavesNoCurrentRecord) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1, 0, "", "ONE", 0, 0, 0, ""}, {1, 1, 2, 0, "", "TWO", 0, 0, 0, ""}});
  fill(t, {1, 1, 1, 0, "", "THREE", 0, 0, 0, ""});  // same KFORMULA as the first
  t.add();
  EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);
  EXPECT_EQ(files::errorText(), "Creates Duplicate Key");
  EXPECT_EQ(t.records(), 2);
  t.put();
  EXPECT_EQ(errorCode(), files::kRecordNotAvailable);
  fill(t, {1, 1, 3, 0, "", "THREE", 0, 0, 0, ""});
  // Looking up the refused record by its name shows the add wrote nothing under the other key
  // either.
  t.get(L::KNOMBRE);
  EXPECT_EQ(errorCode(), files::kRecordNotFound);
}

TEST_F(TableFileTest, PutRewritesTheCurrentRecordAndRefusesADuplicate) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1, 0, "", "ONE", 0, 0, 0, ""}, {1, 1, 2, 0, "", "TWO", 0, 0, 0, ""}});
  fill(t, {1, 1, 2, 0, "", "", 0, 0, 0, ""});
  t.get(L::KFORMULA);
  ASSERT_EQ(errorCode(), 0);
  L::NOMBRE.set(t.record(), "DOS");
  t.memo() = "note";
  t.put();
  ASSERT_EQ(errorCode(), 0);
  L::NOMBRE.set(t.record(), "one");  // clashes with ONE without regard to case
  t.put();
  EXPECT_EQ(errorCode(), files::kCreatesDuplicateKey);

  fill(t, {0, 0, 0, 0, "", "DOS", 0, 0, 0, ""});
  t.get(L::KNOMBRE);
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(L::INGREDIENTE.get(t.record()), 2);
  EXPECT_EQ(t.memo(), text::fixed("note", 40));
  EXPECT_EQ(t.records(), 2);
}

TEST_F(TableFileTest, PhysicalOrderReadsEveryRecordThenGives33WithTheBufferKept) {
  TableFile t(linesLayout());
  std::vector<Line> lines;
  // Ingredients go in as 150 down to 1, so physical order yields 150 first and 1 last, where key
  // order would give the reverse.
  for (int i = 1; i <= 150; ++i) lines.push_back({1, 1, static_cast<std::int16_t>(151 - i)});
  makeLines(t, lines);
  t.setFile();
  ASSERT_EQ(errorCode(), 0);
  std::vector<int> seen;
  while (!t.eof()) {
    t.next();
    ASSERT_EQ(errorCode(), 0);
    seen.push_back(L::INGREDIENTE.get(t.record()));
  }
  ASSERT_EQ(seen.size(), 150u);
  EXPECT_EQ(seen.front(), 150);
  EXPECT_EQ(seen.back(), 1);
  const files::RecordBytes last = t.record();
  // Reading past the end fails with kRecordNotAvailable but keeps the last record in the buffer.
  t.next();
  EXPECT_EQ(errorCode(), files::kRecordNotAvailable);
  EXPECT_EQ(files::errorText(), "Record Not Available");
  EXPECT_EQ(t.record(), last);
}

TEST_F(TableFileTest, EofDoesNotMove) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1}, {1, 1, 2}});
  t.setFile();
  EXPECT_FALSE(t.eof());
  EXPECT_FALSE(t.eof());
  EXPECT_EQ(readIngredients(t), (std::vector<int>{1, 2}));
  EXPECT_TRUE(t.eof());
}

TEST_F(TableFileTest, SequentialReadsSeeWritesMadeMeanwhile) {
  TableFile t(linesLayout());
  std::vector<Line> lines;
  // Ingredients are 2, 4, …, 200; positioned at 0, the first next gives 2. Adding 3 and 5 then
  // gives 3, 4, 5, 6 next, and 99 + 2 = 101 records in all.
  for (int i = 1; i <= 100; ++i) lines.push_back({1, 1, static_cast<std::int16_t>(2 * i)});
  makeLines(t, lines);
  TableFile other(linesLayout());
  other.open();
  ASSERT_EQ(errorCode(), 0);

  fill(t, {1, 1, 0});
  t.setKey(L::KFORMULA);
  t.next();
  ASSERT_EQ(L::INGREDIENTE.get(t.record()), 2);
  Line mine{1, 1, 3};
  addLine(t, mine);  // through this instance, just ahead of the position
  Line theirs{1, 1, 5};
  addLine(other, theirs);  // through another connection
  std::vector<int> rest = readIngredients(t);
  ASSERT_GE(rest.size(), 4u);
  EXPECT_EQ(rest[0], 3);  // both added records are read at their places
  EXPECT_EQ(rest[1], 4);
  EXPECT_EQ(rest[2], 5);
  EXPECT_EQ(rest[3], 6);
  EXPECT_EQ(rest.size(), 101u);
}

TEST_F(TableFileTest, StreamBatchesWritesUntilFlush) {
  TableFile t(linesLayout());
  makeLines(t, {});
  TableFile reader(linesLayout());
  reader.open(files::kReadOnlyDenyNone);
  t.stream();
  ASSERT_EQ(errorCode(), 0);
  for (std::int16_t i = 1; i <= 10; ++i) addLine(t, {1, 1, i});
  // The writer already counts its ten uncommitted records; the reader is only checked after flush.
  EXPECT_EQ(t.records(), 10);
  t.flush();
  ASSERT_EQ(errorCode(), 0);
  EXPECT_EQ(reader.records(), 10);
}

TEST_F(TableFileTest, AWriterFacingAnotherOpensBatchGivesAccessDeniedAndWritesNothing) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1}});
  TableFile other(linesLayout());
  other.open();
  ASSERT_EQ(errorCode(), 0);
  t.stream();
  addLine(t, {1, 1, 2});
  fill(other, {1, 1, 3});
  other.add();  // waits out the busy wait, then gives up
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  EXPECT_EQ(files::errorText(), "Access Denied");
  other.put();  // the refused add left no current record
  EXPECT_EQ(errorCode(), files::kRecordNotAvailable);
  t.flush();
  ASSERT_EQ(errorCode(), 0);
  // After the flush, the other connection counts the batch's record, but not its own refused one.
  EXPECT_EQ(other.records(), 2);
  other.add();  // free again once the batch is committed
  EXPECT_EQ(errorCode(), 0);
  EXPECT_EQ(t.records(), 3);
}

TEST_F(TableFileTest, CloseCommitsAnOpenStream) {
  {
    TableFile t(linesLayout());
    makeLines(t, {});
    t.stream();
    addLine(t, {1, 1, 1});
    t.close();
    EXPECT_EQ(errorCode(), 0);
  }
  TableFile t(linesLayout());
  t.open();
  EXPECT_EQ(t.records(), 1);
}

TEST_F(TableFileTest, ReadOnlyOpenRefusesWrites) {
  TableFile t(linesLayout());
  makeLines(t, {{1, 1, 1}});
  t.close();
  t.open(files::kReadOnlyDenyNone);
  fill(t, {1, 1, 2});
  t.add();
  EXPECT_EQ(errorCode(), files::kAccessDenied);
  EXPECT_EQ(t.records(), 1);
}

TEST_F(TableFileTest, StatementsOnAClosedFileFail) {
  TableFile t(linesLayout());
  // Nothing was opened, so both statements fail and eof reports true without a file.
  t.next();
  EXPECT_NE(errorCode(), 0);
  t.add();
  EXPECT_NE(errorCode(), 0);
  EXPECT_TRUE(t.eof());
}

TEST_F(TableFileTest, ErrorTextsAreTheSystemTexts) {
  TableFile t(linesLayout());
  t.open();
  EXPECT_EQ(errorCode(), files::kFileNotFound);
  EXPECT_EQ(files::errorText(), "File Not Found");
  // A plain not-found open leaves the file-system detail text empty.
  EXPECT_EQ(files::fileErrorText(), "");
}

TEST_F(TableFileTest, ErrorCodeBelongsToTheCallingThread) {
  TableFile t(linesLayout());
  t.open();
  ASSERT_EQ(errorCode(), files::kFileNotFound);
  int seen = -1;
  // The new thread starts with code 0 while this thread keeps its own kFileNotFound.
  std::thread([&] { seen = errorCode(); }).join();
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(errorCode(), files::kFileNotFound);
}

}  // namespace
