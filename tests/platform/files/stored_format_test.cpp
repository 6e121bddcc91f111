// The stored form, read back through plain database calls, and the refusal of files that are
// not ours in the declared layout.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::errorCode;
using files::TableFile;

class StoredFormatTest : public TempFolder {};

// A plain read-write connection without the create flag, so a missing file is not created.
struct Raw {
  sqlite3* db = nullptr;
  explicit Raw(const char* path) { sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr); }
  ~Raw() { sqlite3_close(db); }
  // The first column of the first row, as bytes ("<null>" for NULL).
  std::string one(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      return "<error " + std::string(sqlite3_errmsg(db)) + ">";
    }
    std::string out = "<none>";
    if (sqlite3_step(s) == SQLITE_ROW) {
      if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
        out = "<null>";
      } else {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, 0));
        // An empty blob gives a null pointer, hence the fallback to "".
        out.assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
      }
    }
    sqlite3_finalize(s);
    return out;
  }
};

// Builds a byte string from the listed values.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

TEST_F(StoredFormatTest, AWrittenRecordIsStoredAsDeclared) {
  {
    TableFile t(linesLayout());
    makeLines(t, {{258, -1, 3, 2.5, "ab", text::ansi("ñu"), -1.5, 7, 65536, "memo text  "}});
  }
  Raw raw("LINES.TPS");
  EXPECT_EQ(raw.one("PRAGMA application_id"), "1413893169");
  EXPECT_EQ(raw.one("PRAGMA user_version"), "1");
  EXPECT_EQ(raw.one("PRAGMA journal_mode"), "delete");
  EXPECT_EQ(raw.one("SELECT v FROM decl WHERE k = 'label'"), "LINES");
  EXPECT_EQ(raw.one("SELECT v FROM decl WHERE k = 'layout'"), linesLayout().signature());
  EXPECT_EQ(raw.one("SELECT v FROM decl WHERE k = 'keys_built'"), "1");
  // k2 is unique on its image alone, while k4 adds id so its equal images keep a record-number
  // order.
  EXPECT_EQ(raw.one("SELECT sql FROM sqlite_master WHERE name = 'rec_k2'"),
            "CREATE UNIQUE INDEX rec_k2 ON rec(k2)");
  EXPECT_EQ(raw.one("SELECT sql FROM sqlite_master WHERE name = 'rec_k4'"),
            "CREATE INDEX rec_k4 ON rec(k4, id)");
  EXPECT_EQ(raw.one("SELECT id FROM rec"), "1");

  std::string data = bytes({0x02, 0x01, 0xFF, 0xFF, 0x03, 0x00});  // 258, -1, 3
  data += bytes({0, 0, 0, 0, 0, 0, 0x04, 0x40});                   // 2.5
  data += "ab" + std::string(18, ' ');                             // ORDENS
  data += bytes({0xF1, 'u'}) + std::string(8, ' ');                // NOMBRE
  data += bytes({0xF0, 0x00, 0x00, 0x01, 0x50});                   // -1.50
  data += bytes({7, 0x00, 0x00, 0x01, 0x00});                      // 7, 65536
  EXPECT_EQ(raw.one("SELECT data FROM rec"), data);
  // The memo is stored with its trailing spaces dropped.
  EXPECT_EQ(raw.one("SELECT memo FROM rec"), "memo text");
  EXPECT_EQ(raw.one("SELECT k1 FROM rec"), bytes({0x81, 0x02, 0x7F, 0xFF, 0x80, 0x03}));
  std::string k2 = bytes({0x81, 0x02, 0x7F, 0xFF});
  // ~ flips every byte of these parts, which reverses their bytewise order within the image.
  for (char c : std::string("AB") + std::string(18, ' ')) k2.push_back(static_cast<char>(~c));
  for (int b : {0xC0, 0x04, 0, 0, 0, 0, 0, 0}) k2.push_back(static_cast<char>(~b));
  k2 += bytes({0x80, 0x03});
  EXPECT_EQ(raw.one("SELECT k2 FROM rec"), k2);
  EXPECT_EQ(raw.one("SELECT k3 FROM rec"), bytes({0xD1, 'U'}) + std::string(8, ' '));
  EXPECT_EQ(raw.one("SELECT k4 FROM rec"), bytes({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x6A}));
  EXPECT_EQ(raw.one("PRAGMA integrity_check"), "ok");
}

TEST_F(StoredFormatTest, ATableWithoutMemoStoresNone) {
  {
    TableFile t(plainLayout());
    t.create();
    t.open();
    files::LongField{0}.set(t.record(), -3);
    t.add();
    ASSERT_EQ(errorCode(), 0);
    EXPECT_EQ(t.memo(), "");
  }
  Raw raw("PLAIN.TPS");
  // A layout without memo stores NULL rather than an empty memo.
  EXPECT_EQ(raw.one("SELECT memo FROM rec"), "<null>");
  EXPECT_EQ(raw.one("SELECT data FROM rec"), bytes({0xFD, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(raw.one("SELECT k1 FROM rec"), bytes({0x7F, 0xFF, 0xFF, 0xFD}));
}

TEST_F(StoredFormatTest, TheStockShellFindsTheFileSound) {
  {
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 1}, {1, 1, 2}});
  }
  FILE* p =
      popen("sqlite3 LINES.TPS 'PRAGMA integrity_check; SELECT count(*) FROM rec;' 2>&1", "r");
  ASSERT_NE(p, nullptr);
  char buf[256] = {};
  const std::size_t n = fread(buf, 1, sizeof buf - 1, p);
  const int status = pclose(p);
  // The test is skipped only when the shell itself is missing. Any other failure is checked
  // against the expected output.
  if (status != 0 && std::string(buf, n).find("not found") != std::string::npos) {
    GTEST_SKIP() << "no sqlite3 shell";
  }
  // The stock shell must report integrity "ok" and count both records.
  EXPECT_EQ(std::string(buf, n), "ok\n2\n");
}

// A description, and a function that leaves a file at LINES.TPS that must be refused.
struct Foreign {
  const char* what;
  std::function<void()> make;
};

TEST_F(StoredFormatTest, FilesNotOfThisLayoutAreRefusedUntouched) {
  auto ourFile = [] {
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 1}});
  };
  // Builds a valid file, then alters it with raw SQL. Raw closes at the end of the lambda, before
  // any open is tried.
  auto edited = [=](const char* sql) {
    return [=] {
      ourFile();
      Raw raw("LINES.TPS");
      sqlite3_exec(raw.db, sql, nullptr, nullptr, nullptr);
    };
  };
  const Foreign cases[] = {
      {"another layout",
       [] {
         TableFile t(plainLayout(), "LINES");
         t.create();
       }},
      {"not a database", [] { writeBytes("LINES.TPS", std::string(3000, 'x')); }},
      {"an empty file", [] { writeBytes("LINES.TPS", ""); }},
      {"a foreign database", edited("PRAGMA application_id = 7")},
      {"another format version", edited("PRAGMA user_version = 2")},
      {"no declaration", edited("DROP TABLE decl")},
      {"no layout row", edited("DELETE FROM decl WHERE k = 'layout'")},
      {"a changed field", edited("UPDATE decl SET v = replace(v, 'CANT,LONG', 'CANT,REAL') "
                                 "WHERE k = 'layout'")},
  };
  for (const Foreign& c : cases) {
    // Removes the previous case's file before this case makes its own.
    std::filesystem::remove("LINES.TPS");
    c.make();
    // The bytes beforehand, to show the refusals wrote nothing.
    const std::string before = readBytes("LINES.TPS");
    // Every access mode must refuse, read-only included.
    for (int access :
         {files::kReadWriteDenyNone, files::kReadWriteDenyWrite, files::kReadOnlyDenyNone}) {
      TableFile t(linesLayout());
      t.open(access);
      EXPECT_EQ(errorCode(), files::kInvalidRecordDeclaration) << c.what;
      EXPECT_EQ(files::errorText(), "Invalid Record Declaration");
      EXPECT_FALSE(t.isOpen());
    }
    EXPECT_EQ(readBytes("LINES.TPS"), before) << c.what;
    // No journal may remain either, so the refusal must not have begun a write.
    EXPECT_FALSE(std::filesystem::exists("LINES.TPS-journal")) << c.what;
  }
}

}  // namespace
