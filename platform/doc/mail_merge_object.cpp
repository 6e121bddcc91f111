// ActiveDocument.MailMerge and its DataSource.
#include "platform/doc/merge_execute.h"
#include "platform/doc/objects.h"
#include "platform/doc/print_job.h"
#include "platform/doc/values.h"
#include "platform/text/cp1252.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

// OpenDataSource(Name, Format, ConfirmConversions, ReadOnly, LinkToSource, AddToRecentFiles,
// PasswordDocument, PasswordTemplate, Revert, WritePasswordDocument, WritePasswordTemplate,
// Connection, SQLStatement, SQLStatement1, ...): the slots read here.
constexpr std::size_t kPasswordSlots[] = {6, 7, 9, 10};
// Argument positions in OpenDataSource: the connection and the second SQL slot must be blank, and
// the SQL slot blank or a whole-table query.
constexpr std::size_t kConnection = 11;
constexpr std::size_t kSql = 12;
constexpr std::size_t kSql1 = 13;

// True when the slot is missing or its text clips to nothing; a value textOf cannot read counts as
// not blank.
bool blankText(const Args& args, std::size_t i) {
  const Value* v = argument(args, i);
  if (!v) return true;
  const auto t = textOf(*v);
  return t && text::clip(*t).empty();
}

class DataSourceObject : public ole::AutomationObject {
 public:
  explicit DataSourceObject(std::shared_ptr<Document> d) : d_(std::move(d)) {}
  std::string typeName() const override { return "MailMergeDataSource"; }
  Result invoke(std::string_view m, const Args& args) override {
    const MailMerge& mm = d_->merge;
    // Each property answers only without arguments and only once a source is open, so a fresh
    // document's DataSource answers nothing.
    if (!args.empty() || mm.sourceName.empty()) return std::nullopt;
    if (m == "NAME") return Value(mm.sourceName);
    if (m == "FIRSTRECORD") return Value(mm.firstRecord);
    if (m == "LASTRECORD") return Value(mm.lastRecord);
    if (m == "RECORDCOUNT") return Value(static_cast<std::int64_t>(mm.data.records.size()));
    return std::nullopt;
  }
  bool put(std::string_view m, const Args& args, const Value& value) override {
    MailMerge& mm = d_->merge;
    const auto n = integerOf(value);
    // Bounds run from -16 to the largest 32-bit int; openDataSource sets -16 as the last record,
    // and executeMerge reads any last record below 1 as the record count.
    if (!args.empty() || mm.sourceName.empty() || !n || *n < -16 || *n > 0x7FFFFFFF) return false;
    if (m == "FIRSTRECORD") {
      mm.firstRecord = *n;
      return true;
    }
    if (m == "LASTRECORD") {
      mm.lastRecord = *n;
      return true;
    }
    return false;
  }

 private:
  std::shared_ptr<Document> d_;
};

class MailMergeObject : public ole::AutomationObject {
 public:
  MailMergeObject(std::shared_ptr<Session> s, std::shared_ptr<Document> d)
      : s_(std::move(s)), d_(std::move(d)) {}
  std::string typeName() const override { return "MailMerge"; }

  Result invoke(std::string_view m, const Args& args) override {
    MailMerge& mm = d_->merge;
    if (m == "OPENDATASOURCE") return openDataSource(args);
    if (m == "EXECUTE") return execute(args);
    if (!args.empty()) return std::nullopt;
    if (m == "MAINDOCUMENTTYPE") return Value(mm.type);
    // A new wrapper each time, reading d_->merge when asked, so it shows whichever source was
    // opened last.
    if (m == "DATASOURCE") return Value(ole::ObjectPtr(std::make_shared<DataSourceObject>(d_)));
    if (m == "DESTINATION") return Value(mm.destination);
    if (m == "SUPPRESSBLANKLINES") return Value(mm.suppressBlankLines);
    if (m == "MAILSUBJECT") return Value(mm.mailSubject);
    if (m == "MAILADDRESSFIELDNAME") return Value(mm.mailAddressField);
    return std::nullopt;
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    MailMerge& mm = d_->merge;
    if (!args.empty()) return false;
    if (m == "MAILSUBJECT" || m == "MAILADDRESSFIELDNAME") {
      const auto t = textOf(value);
      if (!t) return false;
      (m == "MAILSUBJECT" ? mm.mailSubject : mm.mailAddressField) = *t;
      return true;
    }
    const auto n = integerOf(value);
    if (!n) return false;
    // The type is checked as an integer from kNotAMergeDocument to 5; executeMerge itself accepts
    // only form letters and catalogs.
    if (m == "MAINDOCUMENTTYPE" && *n >= kNotAMergeDocument && *n <= 5) {
      mm.type = static_cast<int>(*n);
      return true;
    }
    if (m == "DESTINATION" && *n >= kToNewDocument && *n <= kToFax) {
      mm.destination = static_cast<int>(*n);
      return true;
    }
    // Any nonzero integer turns suppression on; a non-integer value is refused.
    if (m == "SUPPRESSBLANKLINES") {
      mm.suppressBlankLines = *n != 0;
      return true;
    }
    return false;
  }

 private:
  Result openDataSource(const Args& args) {
    const Value* nameArg = argument(args, 0);
    const auto name = nameArg ? textOf(*nameArg) : std::nullopt;
    if (!name || text::clip(*name).empty()) return std::nullopt;
    const std::string shown(text::clip(*name));
    for (std::size_t slot : kPasswordSlots) {
      if (!blankText(args, slot)) {
        s_->refuse("Cannot open the data source " + shown + ": protected sources cannot be read");
        return std::nullopt;
      }
    }
    // The file is the table: a query may only ask for all of it.
    const Value* sql = argument(args, kSql);
    // A missing SQL slot reads as blank; a present non-text one becomes "?", which fails the
    // SELECT test. Example: "select * from data" upper-cases to "SELECT * FROM DATA" and passes,
    // whatever table it names.
    const auto query = sql ? textOf(*sql) : std::optional<std::string>(std::string());
    const std::string q = query ? text::upper(text::clip(*query)) : "?";
    if (!blankText(args, kConnection) || !blankText(args, kSql1) ||
        (!q.empty() && !q.starts_with("SELECT * FROM "))) {
      s_->refuse("Cannot open the data source " + shown +
                 ": only the whole file can be read, without a connection or a query");
      return std::nullopt;
    }
    std::string error;
    auto data = readMergeData(text::toUtf8(shown), error);
    if (!data) {
      // The reader's error is UTF-8 and is turned back to the session's Windows-1252 text.
      s_->refuse("Cannot open the data source: " + text::fromUtf8(error));
      return std::nullopt;
    }
    MailMerge& mm = d_->merge;
    // The merge state changes only after a successful read, so a failed open keeps the previous
    // source; the range resets to record 1 through the end.
    mm.sourceName = shown;
    mm.data = std::move(*data);
    mm.firstRecord = 1;
    mm.lastRecord = -16;
    // Opening a source makes a plain document a form letter, so Execute can merge without the type
    // being set.
    if (mm.type == kNotAMergeDocument) mm.type = kFormLetters;
    return Value();
  }

  // Execute(Pause): the merged document is a new one, and becomes the active document; merged
  // to the printer, it is printed (one copy, every page) and not kept.
  Result execute(const Args& args) {
    if (args.size() > 1) return std::nullopt;
    // The new document takes the next creation number, but the counter only advances when the
    // document is kept.
    auto out = std::make_shared<Document>(s_->created + 1);
    std::string error;
    if (!executeMerge(*d_, *out, error)) {
      s_->refuse("Cannot merge " + d_->name() + ": " + error);
      return std::nullopt;
    }
    if (d_->merge.destination == kToPrinter) {
      // On the printer path the merged document is dropped when this returns; the session's list
      // and active document are untouched.
      if (!printJob(*out, PrintJob{}, error)) {
        s_->refuse("Cannot merge " + d_->name() + " to the printer: " + error);
        return std::nullopt;
      }
      return Value();
    }
    // Counter, document list and active document change together, only after the merge succeeded.
    ++s_->created;
    s_->documents.push_back(out);
    s_->active = out;
    return Value();
  }

  std::shared_ptr<Session> s_;
  std::shared_ptr<Document> d_;
};

}  // namespace

ole::ObjectPtr makeMailMerge(std::shared_ptr<Session> s, std::shared_ptr<Document> d) {
  return std::make_shared<MailMergeObject>(std::move(s), std::move(d));
}

}  // namespace doc
