/*
 * Holds one table's file, error handler, registered keys and open count, and turns each
 * file-driver code into a level: 0 when done, 5 for a quiet end or miss, otherwise what the error
 * handler returns after showing a message. Every read and write first calls useFile, which opens
 * the file on first need; open and close count nested users, and only the last close shuts the
 * file. insert hands over to insertNumbered when a registered key is auto-numbered. After a
 * duplicate-key refusal, clashingKey looks the record up again to name the key in the message.
 */
#include "platform/classlib/file_manager.h"

#include <algorithm>

#include "platform/classlib/field_ref.h"
#include "platform/classlib/open_failures.h"
#include "platform/files/create_new.h"
#include "platform/runtime/interrupt.h"
#include "platform/text/number.h"

namespace classlib {

namespace {

// Numbers tried on an auto-numbered key before the user is asked whether to go on.
constexpr int kTriesPerRound = 3;

// Puts the file's position and buffers back when a look at other records is over.
class Peek {
 public:
  // The bookmark is taken on construction and restored on destruction, so every return path leaves
  // position and record buffer as the caller had them.
  explicit Peek(files::TableFile& file) : file_(file), mark_(file.bookmark()) {}
  ~Peek() { file_.restore(mark_); }
  Peek(const Peek&) = delete;
  Peek& operator=(const Peek&) = delete;
  const files::TableFile::Bookmark& mark() const { return mark_; }

 private:
  files::TableFile& file_;
  files::TableFile::Bookmark mark_;
};

// The driver's text for the code just returned, with the code.
std::string describe(int code) {
  // A file-system code gets the file-system text and any other code the driver's text. The code
  // itself follows in parentheses.
  std::string t = code == files::kFileSystemError ? files::fileErrorText() : files::errorText();
  return t + " (" + text::numberText(code) + ")";
}

}  // namespace

FileManager::~FileManager() = default;

// Leaves initialized untouched; only the two-argument init sets it.
void FileManager::init() {
  openCount_ = 0;
  lazyOpen = true;
}

void FileManager::init(files::TableFile& file, ErrorClass& errors) {
  file_ = &file;
  errors_ = &errors;
  initialized = true;
}

void FileManager::kill() {
  if (!initialized) return;
  closePhysically();
  openCount_ = 0;
  keys_.clear();
  bound_.clear();
  lastStored_.reset();
  initialized = false;
}

int FileManager::useFile(int useType) {
  // Any use other than kUseForWork, and any file already open, succeeds without opening anything.
  if (!initialized || !file_) return kLevelFatal;
  if (useType != kUseForWork || file_->isOpen()) return kLevelBenign;
  return openPhysically();
}

int FileManager::validateFieldServer(int, bool) {
  return kLevelBenign;
}

void FileManager::bindFields() {
  const files::Layout& layout = file_->layout();
  for (const files::FieldDecl& f : layout.fields) bindName(layout.prefix + ":" + f.name);
}

void FileManager::addKey(int key, std::string name, bool autoNumber) {
  keys_.push_back({key, std::move(name), autoNumber});
}

std::string FileManager::keyName(int key) const {
  for (const RegisteredKey& k : keys_) {
    if (k.key == key) return k.name;
  }
  // With no registered name, a valid index gives "PREFIX:KEYNAME" from the layout.
  const files::Layout& layout = file_->layout();
  if (key >= 0 && key < static_cast<int>(layout.keys.size())) {
    return layout.prefix + ":" + layout.keys[static_cast<std::size_t>(key)].name;
  }
  // The clash could not be told apart: name every key that allows no repeats.
  std::string names;
  for (const RegisteredKey& k : keys_) {
    if (!layout.keys[static_cast<std::size_t>(k.key)].unique) continue;
    names += (names.empty() ? "" : ", ") + k.name;
  }
  return names;
}

int FileManager::open() {
  const int r = useFile(kUseForWork);
  if (r != kLevelBenign) return r;
  ++openCount_;
  return kLevelBenign;
}

int FileManager::close() {
  // An extra close is harmless: with the count at 0 nothing happens.
  if (openCount_ == 0) return kLevelBenign;
  // Only the close that takes the count from 1 to 0 closes the file physically.
  if (--openCount_ == 0) closePhysically();
  return kLevelBenign;
}

int FileManager::openPhysically() {
  file_->open(files::kReadWriteDenyNone);
  int code = files::errorCode();
  if (code == files::kFileNotFound && create) {
    // Another program may create the file at the same moment: its file is the one to use.
    files::createIfMissing(*file_);
    code = files::errorCode();
    // The file is opened again only when creation reported no error yet left it closed.
    if (code == files::kNoError && !file_->isOpen()) {
      file_->open(files::kReadWriteDenyNone);
      code = files::errorCode();
    }
  } else if (code == files::kAccessDenied) {
    // Another program may be finishing with the file: one more try before giving up.
    file_->open(files::kReadWriteDenyNone);
    code = files::errorCode();
  }
  if (code != files::kNoError) {
    const std::string why = describe(code);
    // Every procedure opens its tables again; a table that cannot be opened is said once a run,
    // not once for each of them.
    if (!noteNotOpened(fileNameValue)) return findMessage(msg::kFileOpen)->level;
    errors().setFile(fileNameValue);
    return errors().throwMessage(msg::kFileOpen, why);
  }
  // Cleared before binding so that reopening after a last close does not list each name twice.
  bound_.clear();
  bindFields();
  return kLevelBenign;
}

void FileManager::closePhysically() {
  if (file_ && file_->isOpen()) file_->close();
}

int FileManager::next() {
  // Checked before the read, so an interrupted scan stops between records.
  runtime::throwIfInterrupted();
  int r = useFile(kUseForWork);
  if (r != kLevelBenign) return r;
  file_->next();
  const int code = files::errorCode();
  if (code == files::kNoError) {
    // Every successful read or write keeps a copy of the buffer for lastStored.
    lastStored_ = buffer();
    return kLevelBenign;
  }
  // The end of the key order is a quiet result of 5, which is what ends loops such as
  // scanKeyRange.
  if (code == files::kRecordNotAvailable) return kLevelNotify;
  const std::string why = describe(code);
  errors().setFile(fileNameValue);
  return errors().throwMessage(msg::kRecordRetrieval, why);
}

int FileManager::fetch(int key) {
  int r = useFile(kUseForWork);
  if (r != kLevelBenign) return r;
  file_->get(key);
  const int code = files::errorCode();
  if (code == files::kNoError) {
    lastStored_ = buffer();
    return kLevelBenign;
  }
  if (code == files::kRecordNotFound) return kLevelNotify;
  const std::string why = describe(code);
  errors().setFile(fileNameValue);
  return errors().throwMessage(msg::kRecordRetrieval, why);
}

int FileManager::primeRecord(bool suppressClear) {
  // With suppressClear the caller's values survive and primeFields only adds its defaults.
  if (!suppressClear) file_->clear();
  primeFields();
  return kLevelBenign;
}

int FileManager::validateRecord() {
  const int count = static_cast<int>(file_->layout().fields.size());
  for (int field = 1; field <= count; ++field) {
    const int r = validateFieldServer(field, true);
    if (r != kLevelBenign) return r;
  }
  return kLevelBenign;
}

int FileManager::reportWriteError(int code) {
  const std::string why = describe(code);
  errors().setFile(fileNameValue);
  return errors().throwMessage(msg::kRecordWrite, why);
}

int FileManager::insert() {
  int r = useFile(kUseForWork);
  if (r != kLevelBenign) return r;
  // The copy is taken before any numbering so that a refused numbered insert can hand back the
  // record unchanged.
  const files::RecordBytes callerRecord = buffer();
  for (const RegisteredKey& k : keys_) {
    // The first registered auto-numbered key decides. Other keys are never numbered, and the
    // validation and write are then left to insertNumbered.
    if (k.autoNumber) return insertNumbered(k, callerRecord);
  }
  r = validateRecord();
  if (r != kLevelBenign) return r;
  file_->add();
  const int code = files::errorCode();
  if (code == files::kNoError) {
    lastStored_ = buffer();
    return kLevelBenign;
  }
  if (code != files::kCreatesDuplicateKey) return reportWriteError(code);
  const std::string name = keyName(clashingKey(false));
  errors().setFile(fileNameValue);
  return errors().throwMessage(msg::kDuplicateKey, name);
}

int FileManager::insertNumbered(const RegisteredKey& key, const files::RecordBytes& callerRecord) {
  // The last component of the key is the numbered field. The leading components stay as the caller
  // set them.
  const files::KeyDecl& decl = file_->layout().keys[static_cast<std::size_t>(key.key)];
  const FieldRef numbered =
      FieldRef::of(file_->layout().fields[static_cast<std::size_t>(decl.components.back().field)]);
  // Every refusal hands the caller's record back as it was given.
  auto refuse = [&](int level) {
    buffer() = callerRecord;
    return level;
  };
  // Each round tries kTriesPerRound numbers. Answering yes to the question starts another round,
  // and the loop ends only on success or a refusal.
  while (true) {
    for (int attempt = 0; attempt < kTriesPerRound; ++attempt) {
      const std::optional<double> number = nextNumber(key);
      errors().setFile(fileNameValue);
      if (!number) {
        return refuse(errors().throwMessage(msg::kAutoIncrement,
                                            "the highest " + key.name + " could not be read."));
      }
      // For example a Short field tops out at 32767, so a next number of 32768 is refused before
      // anything is written.
      if (*number > numbered.maxValue()) {
        return refuse(errors().throwMessage(
            msg::kAutoIncrement,
            key.name + " has no number left after " + text::numberText(numbered.maxValue()) + "."));
      }
      numbered.setNumber(buffer(), *number);
      const int r = validateRecord();
      if (r != kLevelBenign) return refuse(r);
      file_->add();
      const int code = files::errorCode();
      if (code == files::kNoError) {
        lastStored_ = buffer();
        return kLevelBenign;
      }
      if (code != files::kCreatesDuplicateKey) return refuse(reportWriteError(code));
      // A clash on the numbered key means another writer took this number, so the loop asks
      // nextNumber again.
      const int clash = clashingKey(false);
      if (clash != key.key) {
        // Numbering again cannot cure a clash on another key.
        const std::string name = keyName(clash);
        errors().setFile(fileNameValue);
        return refuse(errors().throwMessage(msg::kDuplicateKey, name));
      }
    }
    errors().setFile(fileNameValue);
    if (!errors().askMessage(msg::kAutoIncrement,
                             "three numbers in a row on " + key.name +
                                 " were taken by other records meanwhile. Try again?")) {
      // Answering no refuses with level 5 and restores the caller's record.
      return refuse(kLevelNotify);
    }
  }
}

int FileManager::update() {
  return store(true);
}

// update replaces the current record. insertAsGiven adds the buffer with no numbering, and a
// duplicate key is named through keyName as in insert.
int FileManager::store(bool updating) {
  int r = useFile(kUseForWork);
  if (r != kLevelBenign) return r;
  r = validateRecord();
  if (r != kLevelBenign) return r;
  if (updating) {
    file_->put();
  } else {
    file_->add();
  }
  const int code = files::errorCode();
  if (code == files::kNoError) {
    lastStored_ = buffer();
    return kLevelBenign;
  }
  if (code != files::kCreatesDuplicateKey) return reportWriteError(code);
  const std::string name = keyName(clashingKey(updating));
  errors().setFile(fileNameValue);
  return errors().throwMessage(msg::kDuplicateKey, name);
}

int FileManager::clashingKey(bool updating) {
  // Looked up through the file itself, so records written earlier in the same batch count.
  const Peek peek(*file_);
  const files::Layout& layout = file_->layout();
  struct Found {
    int key;
    std::optional<std::int64_t> id;
  };
  std::vector<Found> found;
  // Only registered keys marked unique in the layout are tried. Each try starts again from the
  // caller's record, since a successful get overwrites the buffer.
  for (const RegisteredKey& k : keys_) {
    if (!layout.keys[static_cast<std::size_t>(k.key)].unique) continue;
    file_->record() = peek.mark().record;
    file_->get(k.key);
    if (files::errorCode() == files::kNoError) found.push_back({k.key, file_->bookmark().current});
  }
  if (found.empty()) return -1;
  // When updating, the record being changed is found through the keys it keeps. The first key that
  // finds a different record is the clash; if none does, the first found key is taken.
  if (updating && peek.mark().current) {
    // The record being changed is found again through the keys it keeps; the clash is on a
    // key that finds some other record.
    for (const Found& f : found) {
      if (f.id != peek.mark().current) return f.key;
    }
  }
  return found.front().key;
}

std::optional<double> FileManager::nextNumber(const RegisteredKey& key) {
  // Read through the file itself: a second open would not see the numbers handed out earlier
  // in the same batch of writes.
  const Peek peek(*file_);
  files::TableFile* p = file_;
  const files::RecordBytes& caller = peek.mark().record;
  const files::Layout& layout = file_->layout();
  const files::KeyDecl& decl = layout.keys[static_cast<std::size_t>(key.key)];
  std::vector<FieldRef> leading;
  for (std::size_t i = 0; i + 1 < decl.components.size(); ++i) {
    leading.push_back(
        FieldRef::of(layout.fields[static_cast<std::size_t>(decl.components[i].field)]));
  }
  const FieldRef numbered =
      FieldRef::of(layout.fields[static_cast<std::size_t>(decl.components.back().field)]);
  // In a descending key the highest number comes first in key order.
  const bool descending = decl.components.back().descending;

  // Only the leading components are copied into the cleared buffer, so setKey positions at the
  // start of that range. For key (Region, Num) with Region 3 and stored Nums 1, 4 and 7, the loop
  // reads those three and returns 8.
  p->clear();
  for (const FieldRef& f : leading) assignField(f, p->record(), f, caller);
  p->setKey(key.key);
  if (files::errorCode() != files::kNoError) return std::nullopt;
  double highest = 0;
  while (true) {
    p->next();
    const int code = files::errorCode();
    if (code == files::kRecordNotAvailable) break;
    if (code != files::kNoError) return std::nullopt;
    // The range check uses sameValue, so case counts for text components, unlike the key-equality
    // test in scanKeyRange.
    const bool inRange = std::all_of(leading.begin(), leading.end(), [&](const FieldRef& f) {
      return sameValue(f, p->record(), f, caller);
    });
    if (!inRange) break;
    highest = std::max(highest, numbered.number(p->record()));
    if (descending) break;  // the first one is the highest
  }
  // An empty range leaves highest at 0, so the first number handed out is 1.
  return highest + 1;
}

int FileManager::insertAsGiven() {
  return store(false);
}

}  // namespace classlib
