#pragma once
// FILEMANAGER: the base of every table's access object. It knows the table's file, record
// buffer and keys, opens the file lazily on first use (creating a missing one when asked to),
// reads the next record in the current key order and inserts and updates records after the
// field checks of the derived class. Results: 0 done, otherwise the level of the message that
// said why not (levels.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/error_class.h"
#include "platform/classlib/levels.h"
#include "platform/files/fields.h"
#include "platform/files/table_file.h"

namespace classlib {

// USEFILE use types.
inline constexpr int kUseForWork = 2;   // the file is needed now: open it
inline constexpr int kUseInitOnly = 5;  // initialise the object only

struct RegisteredKey {
  int key;           // index into the layout's keys
  std::string name;  // as registered, e.g. "NUT:KCODIGO"
  bool autoNumber;
};

class FileManager {
 public:
  FileManager() = default;
  virtual ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // INIT without arguments: open count reset, lazy opening.
  virtual void init();
  // INIT with the file and the error handler: the object is initialised from here on.
  virtual void init(files::TableFile& file, ErrorClass& errors);
  // Closes the file and forgets keys; nothing at all when never initialised.
  virtual void kill();
  // 0 when the object is ready for the use asked, otherwise a level.
  virtual int useFile(int useType);
  // Defaults of a new record.
  virtual void primeFields() {}
  // Check of field `field` (counted from 1); 0 passes.
  virtual int validateFieldServer(int field, bool handleErrors);
  // Names for expressions: every field under "PREFIX:NAME".
  virtual void bindFields();

  void setErrors(ErrorClass& errors) { errors_ = &errors; }
  void addKey(int key, std::string name, bool autoNumber);

  // Opens and closes count: the file is closed when the count returns to 0.
  int open();
  int close();

  int next();
  // Fetch by key; 0 found, 5 not found (no message).
  int fetch(int key);
  int insert();
  int update();
  // INSERT of a record that must carry the number its caller set in an auto-numbered key (it
  // is not numbered anew): field checks and duplicate refusal as INSERT.
  int insertAsGiven();
  int primeRecord(bool suppressClear = false);
  // Field checks 1..field count in order, stopping at the first failing one.
  int validateRecord();

  // Properties the derived classes set.
  bool initialized = false;
  bool inUseFile = false;
  bool create = false;
  int lockRecover = 0;
  bool lazyOpen = true;
  std::string fileNameValue;

  files::TableFile* file() const { return file_; }
  void setFile(files::TableFile& file) { file_ = &file; }
  files::RecordBytes& buffer() const { return file_->record(); }
  ErrorClass& errors() const { return errors_ ? *errors_ : globalErrors(); }
  const std::vector<RegisteredKey>& keys() const { return keys_; }
  std::string keyName(int key) const;
  int openCount() const { return openCount_; }
  bool isOpen() const { return file_ && file_->isOpen(); }
  const std::vector<std::string>& boundNames() const { return bound_; }
  void bindName(std::string name) { bound_.push_back(std::move(name)); }
  // The record as last read or written through this object (old values for cascades).
  const std::optional<files::RecordBytes>& lastStored() const { return lastStored_; }

 private:
  int openPhysically();
  void closePhysically();
  // The record buffer written: the current record replaced, or a new one added.
  int store(bool updating);
  // The unique key that a refused write clashed on, -1 when none can be found.
  int clashingKey(bool updating);
  // Highest stored value of the auto-numbered key's last component + 1; nullopt on a failure.
  std::optional<double> nextNumber(const RegisteredKey& key);
  int reportWriteError(int code);
  int insertNumbered(const RegisteredKey& key, const files::RecordBytes& callerRecord);

  files::TableFile* file_ = nullptr;
  ErrorClass* errors_ = nullptr;
  std::vector<RegisteredKey> keys_;
  std::vector<std::string> bound_;
  std::optional<files::RecordBytes> lastStored_;
  int openCount_ = 0;
};

}  // namespace classlib
