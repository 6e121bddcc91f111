/*
 * Tests FileManager through NutsAccess, a subclass over the NUTS table, which has a short code, a
 * ten-character name and a unique key on each. Each test runs in its own temporary folder and
 * builds the table file and access object with make(). It writes records either through the access
 * object, where insert and update run the field check and the numbering, or straight into the file
 * with addRaw. It then checks the returned levels, the stored records and the messages caught by a
 * RecordingSink set as the global error sink. The cases cover lazy initialisation, open counting,
 * failed reads and opens, a race on creating the file, automatic numbering, batches of writes,
 * duplicates and updates with no current record.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/classlib/error_class.h"
#include "platform/classlib/file_manager.h"
#include "platform/classlib/open_failures.h"
#include "platform/files/fields.h"
#include "temp_folder.h"

namespace {

using classlib::FileManager;
using classlib::kLevelBenign;
using classlib::kLevelNotify;

// The record is 12 bytes: a 2-byte short code at offset 0 and a 10-byte name at offset 2. These
// offsets match kCodigo and kNombre below. Key 0 is on the code and key 1 is on the name.
files::Layout nutsLayout() {
  files::Layout l;
  l.label = "NUTS";
  l.prefix = "NUT";
  l.fileName = "NUTS.TPS";
  l.recordSize = 12;
  l.fields = {{"CODIGO", files::FieldType::Short, 0, 2},
              {"NOMBRE", files::FieldType::String, 2, 10}};
  l.keys = {{"KCODIGO", true, {{0}}}, {"KNOMBRE", true, {{1}}}};
  return l;
}
// Accessors over the same offsets as the layout, used to read and write the shared record buffer
// directly.
const files::ShortField kCodigo{0};
const files::StringField kNombre{2, 10};

// An access object as the table declarations make them: initialised on first use, keys
// registered then, the code checked to be 1 or more.
class NutsAccess : public FileManager {
 public:
  NutsAccess(files::TableFile& f, bool autoNumber) : file_(f), autoNumber_(autoNumber) {}
  // Any use other than kUseInitOnly first recurses with kUseInitOnly, so the table is set up
  // before the base class sees the real use. The initialized flag limits the setup to one run,
  // which initialisations counts. Only key 0 takes autoNumber_, so only the code is ever numbered.
  int useFile(int useType) override {
    if (useType != classlib::kUseInitOnly) useFile(classlib::kUseInitOnly);
    if (useType == classlib::kUseInitOnly && !initialized) {
      ++initialisations;
      FileManager::init(file_, classlib::globalErrors());
      create = true;
      addKey(0, "NUT:KCODIGO", autoNumber_);
      addKey(1, "NUT:KNOMBRE", false);
    }
    return FileManager::useFile(useType);
  }
  // The base class calls this for each field. Every call bumps checks and runs beforeCheck first,
  // so a test can act between numbering and the check. Only field 1, reported as NUT:CODIGO, is
  // tested, and it must be at least 1, so codes 0 and -1 fail. With handleErrors the failure is
  // raised as kValueOutOfRange with "1" through errors(). Without it, kLevelNotify is returned and
  // no message is shown.
  int validateFieldServer(int field, bool handleErrors) override {
    ++checks;
    if (beforeCheck) beforeCheck();
    if (field != 1) return kLevelBenign;
    errors().setField("NUT:CODIGO");
    if (kCodigo.get(buffer()) >= 1) return kLevelBenign;
    return handleErrors ? errors().throwMessage(classlib::msg::kValueOutOfRange, "1")
                        : kLevelNotify;
  }
  // Public so tests can read the counters and install the hook.
  int initialisations = 0;
  int checks = 0;
  std::function<void()> beforeCheck;

 private:
  // Held by reference: the TableFile must outlive this object, which is why TearDown resets access
  // before file.
  files::TableFile& file_;
  bool autoNumber_;
};

class FileManagerTest : public ::testing::Test {
 protected:
  // A new sink for each test. Clearing the run-wide list of tables that failed to open keeps an
  // earlier test's failure from hiding this test's message.
  void SetUp() override {
    sink = std::make_shared<classlib::RecordingSink>();
    classlib::globalErrors().setSink(sink);
    classlib::clearTablesNotOpened();
  }
  // Destroys the access object before the file it refers to, then detaches the sink.
  void TearDown() override {
    access.reset();
    file.reset();
    classlib::globalErrors().setSink(nullptr);
  }
  // The no-argument init() here does not set up the table; that waits for the first useFile, so
  // initialized is still false afterwards. fileNameValue is the table name that messages quote.
  NutsAccess& make(bool autoNumber) {
    file = std::make_unique<files::TableFile>(layout, "NUTS");
    access = std::make_unique<NutsAccess>(*file, autoNumber);
    access->init();
    access->fileNameValue = "NUTS";
    return *access;
  }
  // Fills the record buffer shared with the access object: cleared first, so no field of an
  // earlier record is left over.
  void put(int code, const char* name) {
    file->clear();
    kCodigo.set(file->record(), static_cast<std::int16_t>(code));
    kNombre.set(file->record(), name);
  }
  // Straight into the file, past the access object (another program's record).
  void addRaw(int code, const char* name) {
    // A second TableFile on the same file, so the access object's buffer and state stay untouched.
    files::TableFile other(layout, "NUTS");
    other.open();
    // When the file is missing it is created here; create may leave it closed, so it is opened
    // again.
    if (files::errorCode() == files::kFileNotFound) {
      other.create();
      if (!other.isOpen()) other.open();
    }
    other.clear();
    kCodigo.set(other.record(), static_cast<std::int16_t>(code));
    kNombre.set(other.record(), name);
    other.add();
    // A failed ASSERT inside this void helper only returns from the helper; the test itself goes
    // on.
    ASSERT_EQ(files::errorCode(), 0);
    other.close();
  }
  std::vector<int> messageIds() const {
    std::vector<int> ids;
    for (const auto& m : sink->messages()) ids.push_back(m.id);
    return ids;
  }

  // Declared first so it is built first, moving into the temporary folder before anything touches
  // a file, and destroyed last.
  classlib_test::TempFolder folder;
  files::Layout layout = nutsLayout();
  std::shared_ptr<classlib::RecordingSink> sink;
  std::unique_ptr<files::TableFile> file;
  std::unique_ptr<NutsAccess> access;
};

TEST_F(FileManagerTest, InitialisesOnceOnFirstUseAndCreatesTheMissingFile) {
  NutsAccess& a = make(false);
  EXPECT_FALSE(a.initialized);
  EXPECT_TRUE(a.keys().empty());
  EXPECT_FALSE(std::filesystem::exists("NUTS.TPS"));
  // next() is called before any useFile.
  EXPECT_EQ(a.next(), kLevelNotify);  // empty: the end, no message
  EXPECT_EQ(a.useFile(classlib::kUseForWork), kLevelBenign);
  EXPECT_EQ(a.open(), kLevelBenign);
  // useFile, open and their nested kUseInitOnly calls together still set up the table only once.
  EXPECT_EQ(a.initialisations, 1);
  ASSERT_EQ(a.keys().size(), 2u);
  EXPECT_EQ(a.keys()[0].name, "NUT:KCODIGO");
  EXPECT_EQ(a.keys()[1].name, "NUT:KNOMBRE");
  EXPECT_TRUE(std::filesystem::exists("NUTS.TPS"));
  EXPECT_TRUE(sink->messages().empty());
  // The bound field names carry the layout's prefix.
  EXPECT_EQ(a.boundNames(), (std::vector<std::string>{"NUT:CODIGO", "NUT:NOMBRE"}));
}

TEST_F(FileManagerTest, OpenCountsCloseSymmetrically) {
  NutsAccess& a = make(false);
  a.open();
  a.open();
  a.close();
  EXPECT_TRUE(a.isOpen());
  a.close();
  EXPECT_FALSE(a.isOpen());
  // The extra close leaves the count at 0, not below it.
  EXPECT_EQ(a.close(), kLevelBenign);  // one close too many does nothing
  EXPECT_EQ(a.openCount(), 0);
}

TEST_F(FileManagerTest, KillOnAnUnusedObjectDoesNothing) {
  NutsAccess& a = make(false);
  // kill before any use does not create the file.
  a.kill();
  EXPECT_FALSE(std::filesystem::exists("NUTS.TPS"));
  a.open();
  // After an open, kill closes the table and clears initialized, so the next use sets it up again.
  a.kill();
  EXPECT_FALSE(a.isOpen());
  EXPECT_FALSE(a.initialized);
}

TEST_F(FileManagerTest, FieldChecksRefuseBeforeAnythingIsWritten) {
  NutsAccess& a = make(false);
  const struct {
    int code;
    int result;
  } cases[] = {{1, kLevelBenign}, {0, kLevelNotify}, {-1, kLevelNotify}, {2, kLevelBenign}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    sink->clear();
    put(c.code, ("n" + std::to_string(c.code + 5)).c_str());
    const auto before = file->record();
    EXPECT_EQ(a.insert(), c.result);
    // Refused and accepted inserts alike leave the buffer as it was, since this object does not
    // number.
    EXPECT_EQ(file->record(), before);
    if (c.result != kLevelBenign) {
      ASSERT_EQ(sink->messages().size(), 1u);
      EXPECT_EQ(sink->messages()[0].text, "The value of NUT:CODIGO must be higher than 1.");
    }
  }
  // Only the two accepted codes were written.
  EXPECT_EQ(file->records(), 2);
}

TEST_F(FileManagerTest, NextReadsInKeyOrderThenEndsWithoutMessage) {
  NutsAccess& a = make(false);
  // Inserted out of order (3, 1, 2) to show that next follows the code key, not insertion order.
  for (int code : {3, 1, 2}) {
    put(code, ("n" + std::to_string(code)).c_str());
    ASSERT_EQ(a.insert(), kLevelBenign);
  }
  file->clear();
  // With a cleared buffer, setKey(0) starts the scan before the lowest code.
  file->setKey(0);
  std::vector<int> read;
  while (a.next() == kLevelBenign) read.push_back(kCodigo.get(file->record()));
  EXPECT_EQ(read, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(kCodigo.get(file->record()), 3);  // the end leaves the buffer alone
  EXPECT_TRUE(sink->messages().empty());
}

// Failures of the driver other than the end of the file become messages with their levels.
TEST_F(FileManagerTest, AFailedReadOrOpenIsReported) {
  // Shortens the busy wait to 50 ms so the locked read fails quickly. The destructor restores the
  // previous wait even if an ASSERT leaves the test early.
  struct ShortWait {
    std::chrono::milliseconds previous = files::busyWait();
    ShortWait() { files::setBusyWait(std::chrono::milliseconds(50)); }
    ~ShortWait() { files::setBusyWait(previous); }
  } shortWait;
  NutsAccess& a = make(false);
  put(1, "a");
  ASSERT_EQ(a.insert(), kLevelBenign);
  {
    // Another program in the middle of writing the file keeps every reader out.
    sqlite3* db = nullptr;
    // The table file is an SQLite database, so a plain SQLite connection can hold an exclusive
    // lock on it.
    ASSERT_EQ(sqlite3_open("NUTS.TPS", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    file->clear();
    file->setKey(0);
    EXPECT_EQ(a.next(), kLevelNotify);
    // Releases the lock before any assertion can leave the test with the file still locked.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ASSERT_EQ(messageIds(), std::vector<int>{classlib::msg::kRecordRetrieval});
  EXPECT_EQ(sink->messages()[0].caption, "Record Retrieval Error");
  EXPECT_NE(sink->messages()[0].text.find("NUTS"), std::string::npos);

  // An open refused twice (another open denies writers) is fatal.
  a.kill();
  sink->clear();
  files::TableFile holder(layout, "NUTS");
  holder.open(files::kReadWriteDenyWrite);
  ASSERT_EQ(files::errorCode(), 0);
  EXPECT_EQ(a.useFile(classlib::kUseForWork), classlib::kLevelFatal);
  EXPECT_EQ(messageIds(), std::vector<int>{classlib::msg::kFileOpen});
  EXPECT_FALSE(a.isOpen());
  holder.close();
  // Once the holder is gone, the same object opens normally.
  EXPECT_EQ(a.useFile(classlib::kUseForWork), kLevelBenign);
}

TEST_F(FileManagerTest, AFileNotOfThisLayoutIsRefusedAndNeverCreatedOver) {
  // 4096 bytes that do not form a table of this layout.
  const std::string foreign(4096, 'x');
  std::ofstream("NUTS.TPS", std::ios::binary) << foreign;
  NutsAccess& a = make(false);
  EXPECT_EQ(a.useFile(classlib::kUseForWork), classlib::kLevelFatal);
  ASSERT_EQ(messageIds(), std::vector<int>{classlib::msg::kFileOpen});
  EXPECT_NE(sink->messages()[0].text.find("Invalid Record Declaration"), std::string::npos);
  std::ifstream in("NUTS.TPS", std::ios::binary);
  // The file is byte-for-byte unchanged, so create = true did not overwrite it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), foreign);
}

// A folder where the table should be: every procedure of a run opens the table again, and each
// open fails, but the user is told once.
TEST_F(FileManagerTest, ATableThatCannotBeOpenedIsReportedOnceARun) {
  std::filesystem::create_directory("NUTS.TPS");
  NutsAccess& a = make(false);
  // Thirteen failed uses, each followed by a close. After the first failure, the table's name in
  // tablesNotOpened suppresses every later message.
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(a.useFile(classlib::kUseForWork), classlib::kLevelFatal);
    a.close();
  }
  ASSERT_EQ(messageIds(), std::vector<int>{classlib::msg::kFileOpen});
  EXPECT_EQ(sink->messages()[0].caption, "File Open Error");
  EXPECT_EQ(classlib::tablesNotOpened(), std::vector<std::string>{"NUTS"});

  // The next run tells it again.
  classlib::clearTablesNotOpened();
  EXPECT_EQ(a.useFile(classlib::kUseForWork), classlib::kLevelFatal);
  EXPECT_EQ(messageIds().size(), 2u);
}

// Creating the missing file races another program that creates and fills it: that program's
// file is the one used, never replaced by an empty one.
TEST_F(FileManagerTest, AFileCreatedMeanwhileByAnotherProgramIsKept) {
  // addRaw writes into the current folder, so the two records go to other/NUTS.TPS.
  std::filesystem::create_directory("other");
  std::filesystem::current_path("other");
  addRaw(1, "maiz");
  addRaw(2, "soya");
  std::filesystem::current_path("..");
  // At the Synced step of creating the missing file, the filled file is copied into place, as if
  // another program had created it first. The open must then keep that file, with its two records.
  files::setReplaceFaultHook([](files::ReplaceStep step) {
    if (step == files::ReplaceStep::Synced) {
      std::filesystem::copy_file("other/NUTS.TPS", "NUTS.TPS");
    }
    return 0;
  });
  NutsAccess& a = make(false);
  const int opened = a.open();
  // The hook is removed right after the open so that later file creation is not affected.
  files::setReplaceFaultHook({});
  ASSERT_EQ(opened, kLevelBenign);
  EXPECT_EQ(file->records(), 2);
  EXPECT_TRUE(sink->messages().empty());
  a.close();
}

TEST_F(FileManagerTest, AutoNumberGivesOneThenHighestPlusOne) {
  NutsAccess& a = make(true);
  put(0, "first");
  // The empty table gives code 1 whatever the caller put (0 here).
  ASSERT_EQ(a.insert(), kLevelBenign);
  EXPECT_EQ(kCodigo.get(file->record()), 1);
  addRaw(7, "seventh");
  // Numbering sees the record addRaw wrote past the access object: the highest code is 7, so 99 is
  // replaced by 8.
  put(99, "next");  // the caller's code is replaced
  ASSERT_EQ(a.insert(), kLevelBenign);
  EXPECT_EQ(kCodigo.get(file->record()), 8);
  EXPECT_TRUE(sink->messages().empty());
}

// The imports insert inside one batch of writes: numbering and the duplicate check must see the
// batch's own records, and a clash names only the key that clashed.
TEST_F(FileManagerTest, InsideABatchNumbersFollowOnAndClashesNameTheirKey) {
  NutsAccess& a = make(true);
  ASSERT_EQ(a.open(), kLevelBenign);
  // Starts a batch of writes; flush below ends it.
  file->stream();
  ASSERT_EQ(files::errorCode(), 0);
  for (const char* name : {"maiz", "soya", "trigo"}) {
    put(0, name);
    ASSERT_EQ(a.insert(), kLevelBenign) << name;
  }
  EXPECT_TRUE(sink->messages().empty());
  // "SOYA" clashes with "soya" on the name key, so names compare without regard to case. The
  // message names only KNOMBRE, not the numbered key.
  put(0, "SOYA");
  EXPECT_EQ(a.insert(), kLevelNotify);
  ASSERT_EQ(messageIds(), std::vector<int>{15});
  EXPECT_NE(sink->messages()[0].text.find("NUT:KNOMBRE"), std::string::npos);
  EXPECT_EQ(sink->messages()[0].text.find("NUT:KCODIGO"), std::string::npos);
  // An update onto a code taken earlier in the batch names the numbered key alone.
  sink->clear();
  put(3, "");
  // Fetches the record with code 3 (trigo) to make it current, then moves it onto code 1, which
  // the batch already gave to maiz.
  file->get(0);
  ASSERT_EQ(files::errorCode(), 0);
  kCodigo.set(file->record(), 1);
  EXPECT_EQ(a.update(), kLevelNotify);
  ASSERT_EQ(messageIds(), std::vector<int>{15});
  EXPECT_EQ(sink->messages()[0].text.find("NUT:KNOMBRE"), std::string::npos);
  file->flush();
  ASSERT_EQ(files::errorCode(), 0);
  std::vector<std::pair<int, std::string>> stored;
  file->clear();
  file->setKey(0);
  for (file->next(); files::errorCode() == 0; file->next()) {
    stored.emplace_back(kCodigo.get(file->record()), kNombre.get(file->record()));
  }
  // Names come back padded with spaces to ten characters. The refused insert and update left
  // nothing behind.
  EXPECT_EQ(stored, (std::vector<std::pair<int, std::string>>{
                        {1, "maiz      "}, {2, "soya      "}, {3, "trigo     "}}));
  a.close();
}

TEST_F(FileManagerTest, InsertThenUpdateOfTheNumberedKey) {
  NutsAccess& a = make(true);
  put(0, "a");
  ASSERT_EQ(a.insert(), kLevelBenign);
  put(0, "b");
  ASSERT_EQ(a.insert(), kLevelBenign);
  // After the insert, the buffer still holds the record just written (code 2, "b"), so the update
  // renumbers that record.
  kCodigo.set(file->record(), 40);  // the import's own code
  ASSERT_EQ(a.update(), kLevelBenign);
  file->clear();
  kCodigo.set(file->record(), 40);
  file->get(0);
  ASSERT_EQ(files::errorCode(), 0);
  EXPECT_EQ(kNombre.get(file->record()), "b         ");
  // Still two records: the update changed b rather than adding it.
  EXPECT_EQ(file->records(), 2);
  // Changing the new record's code onto a taken one names the numbered key.
  put(0, "c");
  ASSERT_EQ(a.insert(), kLevelBenign);
  kCodigo.set(file->record(), 1);
  EXPECT_EQ(a.update(), kLevelNotify);
  ASSERT_EQ(messageIds(), std::vector<int>{15});
  EXPECT_NE(sink->messages()[0].text.find("NUT:KCODIGO"), std::string::npos);
}

// Auto-numbering is on, but the clash is on the name key. It is reported at once with message 15,
// no retries and no question, and the buffer and file are left as they were.
TEST_F(FileManagerTest, DuplicateOnAnotherKeyIsNamedAtOnce) {
  NutsAccess& a = make(true);
  put(0, "maiz");
  ASSERT_EQ(a.insert(), kLevelBenign);
  put(5, "MAIZ");
  const auto before = file->record();
  EXPECT_EQ(a.insert(), kLevelNotify);
  EXPECT_EQ(messageIds(), std::vector<int>{15});  // no retries, no question
  EXPECT_NE(sink->messages()[0].text.find("NUT:KNOMBRE"), std::string::npos);
  EXPECT_EQ(file->record(), before);
  EXPECT_EQ(file->records(), 1);
}

TEST_F(FileManagerTest, NumberPastTheTypeIsRefused) {
  NutsAccess& a = make(true);
  // 32767 is the highest std::int16_t, so the next number would not fit. The insert is refused
  // with message 35 and nothing is written.
  addRaw(32767, "last");
  put(0, "more");
  const auto before = file->record();
  EXPECT_EQ(a.insert(), kLevelNotify);
  EXPECT_EQ(messageIds(), std::vector<int>{35});
  EXPECT_EQ(file->record(), before);
  EXPECT_EQ(file->records(), 1);
}

TEST_F(FileManagerTest, ClashOnTheNumberRetriesThreeTimesThenAsks) {
  NutsAccess& a = make(true);
  int raced = 0;
  // Another program takes each number between our numbering and our write.
  a.beforeCheck = [&] {
    // The hook fires on every other check while raced is below 4. Each time it adds a record under
    // the code just given, so four attempts clash: codes 1 to 4 are taken and the insert ends on
    // 5.
    if (a.checks % 2 == 1 && raced < 4) {
      ++raced;
      const auto mine = file->record();
      addRaw(kCodigo.get(mine), ("other" + std::to_string(raced)).c_str());
    }
  };
  // The single question (message 35) comes after the first three retries. The recorded yes lets
  // the insert go on.
  sink->answerNext(true);  // go on after the first three
  put(0, "mine");
  ASSERT_EQ(a.insert(), kLevelBenign);
  EXPECT_EQ(raced, 4);
  EXPECT_EQ(kCodigo.get(file->record()), 5);
  ASSERT_EQ(messageIds(), std::vector<int>{35});
  EXPECT_TRUE(sink->messages()[0].question);
}

TEST_F(FileManagerTest, UpdateWithoutACurrentRecordWritesNothing) {
  NutsAccess& a = make(false);
  put(1, "a");
  ASSERT_EQ(a.insert(), kLevelBenign);
  // "a" is already taken on the name key, so this insert is refused and leaves no current record.
  put(2, "a");  // refused insert: no current record
  EXPECT_EQ(a.insert(), kLevelNotify);
  kNombre.set(file->record(), "b");
  sink->clear();
  EXPECT_NE(a.update(), kLevelBenign);
  EXPECT_EQ(messageIds(), std::vector<int>{classlib::msg::kRecordWrite});
  // A GET for code 9 finds nothing, which also leaves no current record.
  put(9, "zz");  // a GET that finds nothing
  file->get(0);
  sink->clear();
  EXPECT_NE(a.update(), kLevelBenign);
  EXPECT_EQ(messageIds(), std::vector<int>{classlib::msg::kRecordWrite});
  // Neither update wrote: there is still one record and its name is still "a".
  EXPECT_EQ(file->records(), 1);
  put(1, "");
  file->get(0);
  EXPECT_EQ(kNombre.get(file->record()), "a         ");
}

}  // namespace
