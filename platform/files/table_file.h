#pragma once
// The table-file driver and the file statements the system relies on. A TableFile is one
// instance of a declared file (per thread where the file is THREAD): its record buffer, its
// memo buffer, its open handle and its position. Every statement sets the calling thread's
// ERRORCODE(): 0 when it worked.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/layout.h"

namespace files {

// Error codes of the driver.
inline constexpr int kNoError = 0;
inline constexpr int kFileNotFound = 2;               // "File Not Found"
inline constexpr int kAccessDenied = 5;               // "Access Denied"
inline constexpr int kRecordNotAvailable = 33;        // "Record Not Available"
inline constexpr int kRecordNotFound = 35;            // "Record Not Found"
inline constexpr int kCreatesDuplicateKey = 40;       // "Creates Duplicate Key"
inline constexpr int kInvalidRecordDeclaration = 47;  // "Invalid Record Declaration"
inline constexpr int kFileSystemError = 90;           // text in FILEERROR()

// OPEN access modes (platform values).
inline constexpr int kReadWriteDenyNone = 0x42;
inline constexpr int kReadWriteDenyWrite = 0x22;
inline constexpr int kReadOnlyDenyNone = 0x40;

// How long a statement waits for a table that another open holds before it gives 5 (a few
// seconds by default). Process-wide.
void setBusyWait(std::chrono::milliseconds wait);
std::chrono::milliseconds busyWait();

int errorCode();              // ERRORCODE()
std::string errorText();      // ERROR()
std::string fileErrorText();  // FILEERROR(): the system's own text behind code 90

class TableFile {
 public:
  // `name` is the file name as declared ("FORMULAS", "CONV0001"); ".TPS" is added when it has
  // no extension. Looked up in the current folder without regard to case.
  TableFile(const Layout& layout, std::string name);
  explicit TableFile(const Layout& layout) : TableFile(layout, layout.fileName) {}
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  const Layout& layout() const;
  const std::string& name() const;
  void setName(std::string name);  // before OPEN/CREATE only

  std::vector<std::uint8_t>& record();  // layout.recordSize bytes
  std::string& memo();                  // memo width bytes ("" when the layout has no memo)

  void open(int access = kReadWriteDenyNone);
  void create();  // an empty file in the declared layout (replaces an existing one)
  void close();
  bool isOpen() const;

  void clear();            // CLEAR(record): numbers 0, text blank; the memo blanked too
  void setKey(int key);    // SET(key, key): position at the buffer's key value in key order
  void setFile();          // SET(file): physical (record-number) order from the start
  void next();             // NEXT; 33 at the end, buffer unchanged
  bool eof();              // a NEXT now would find nothing; does not move
  void get(int key);       // GET(file, key): equal on all components, else 35, buffer kept
  void add();              // ADD (keys maintained; 40 on a duplicate, nothing written)
  void put();              // PUT the current record (the last one read or added)
  void append();           // APPEND: no key maintenance until BUILD
  void build();            // BUILD: every key rebuilt (40 on a duplicate)
  void stream();           // STREAM: start a batch of writes
  void flush();            // FLUSH: commit the batch
  // Ends the batch without writing any of it. A write of a batch that fails other than on a
  // duplicate key loses the whole batch: later writes in it fail with the same error, and so
  // does its FLUSH (which ends it).
  void rollback();
  bool batchLost() const;
  std::int64_t records();  // RECORDS(file)

  int access() const;  // the mode of the current open

  // Where this instance stands (order, position, current record) and what its buffers hold.
  // Looking at other records through the instance itself and then restoring the bookmark sees
  // the writes of a batch not yet flushed, which a second open of the file would not.
  struct Bookmark {
    int key = -1;
    bool inclusive = true;
    std::string image;
    std::int64_t id = 0;
    std::optional<std::int64_t> current;
    std::vector<std::uint8_t> record;
    std::string memo;
  };
  Bookmark bookmark() const;
  void restore(Bookmark mark);  // ERRORCODE() is left as it was

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Records a sequential read fetches per query: 0 (the default) sizes it from the scans before;
// tests fix it to compare the sized read-ahead with fetching one record at a time.
void setFixedReadAhead(int records);

// Replacing a file (COPY, CREATE) writes a temporary file beside the target, syncs it, then
// renames it over the target. A test can fail a replacement between those steps: the hook
// answers an errno value (0 to go on), which the statement reports as code 90.
enum class ReplaceStep { Written, Synced };
void setReplaceFaultHook(std::function<int(ReplaceStep)> hook);

class DenyWriters;

// COPY(file, target): the closed file copied over `target` atomically. Waits for every open of
// the target and for any guard that keeps writers out of it.
void copy(TableFile& file, const std::string& target);
// COPY over the table `guard` keeps writers out of: the guard is taken over for the
// replacement and held again afterwards. A guard of another table is no part of the copy.
void copy(TableFile& file, const std::string& target, DenyWriters& guard);
// REMOVE(file): the closed file deleted.
void remove(TableFile& file);

}  // namespace files
