// ActiveDocument and Documents(n): its page, its name, activating, saving, closing, printing
// and proofing.
#include <string_view>

#include "platform/doc/objects.h"
#include "platform/doc/package.h"
#include "platform/doc/print_job.h"
#include "platform/doc/save_formats.h"
#include "platform/doc/values.h"
#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

// The binary document format's number, asked for by default.
constexpr std::int64_t kFormatDocument = 0;

// SaveAs(FileName, FileFormat, LockComments, Password, AddToRecentFiles, WritePassword,
// ReadOnlyRecommended, EmbedTrueTypeFonts): the slots read here.
constexpr std::size_t kSaveFormat = 1;
constexpr std::size_t kSavePassword = 3;
constexpr std::size_t kSaveWritePassword = 5;
constexpr std::size_t kSaveReadOnly = 6;

// PrintOut(Background, Append, Range, OutputFileName, From, To, Item, Copies, Pages,
// PageType, PrintToFile, Collate).
constexpr std::size_t kPrintAppend = 1;
// Zero-based slots in the PrintOut argument list above. Background (0) and Collate (11) are never
// read, so whatever the caller passes there has no effect.
constexpr std::size_t kPrintRange = 2;
constexpr std::size_t kPrintOutputFile = 3;
constexpr std::size_t kPrintFrom = 4;
constexpr std::size_t kPrintTo = 5;
constexpr std::size_t kPrintItem = 6;
constexpr std::size_t kPrintCopies = 7;
constexpr std::size_t kPrintPages = 8;
constexpr std::size_t kPrintPageType = 9;
constexpr std::size_t kPrintToFile = 10;
// The ranges PrintOut takes.
constexpr std::int64_t kAllDocument = 0;
constexpr std::int64_t kSelection = 1;
constexpr std::int64_t kCurrentPage = 2;
constexpr std::int64_t kFromTo = 3;
constexpr std::int64_t kRangeOfPages = 4;
// Upper bound for the To page of a from-to range. A larger To is refused before any job is built.
constexpr std::int64_t kMaxPage = 999999;

// Reads slot `i` as an integer. An absent slot gives `otherwise`, and so does a value that
// integerOf cannot turn into an integer. A wrongly typed number therefore falls back to the
// default instead of failing the call.
std::int64_t integerAt(const Args& args, std::size_t i, std::int64_t otherwise) {
  const Value* v = argument(args, i);
  if (!v) return otherwise;
  return integerOf(*v).value_or(otherwise);
}

// Unlike integerAt, this tells absent from wrong. An absent slot succeeds and leaves `out`
// untouched, so callers preset it (here, empty). A present value that is not text fails the whole
// call.
bool textAt(const Args& args, std::size_t i, std::string& out) {
  const Value* v = argument(args, i);
  if (!v) return true;
  const auto t = textOf(*v);
  if (!t) return false;
  out = *t;
  return true;
}

// Writes the document at `path` in the format, and remembers it as saved there unless the
// format is only exported.
bool saveAt(Session& s, Document& d, const std::filesystem::path& path, std::int64_t format) {
  std::string error;
  const std::optional<SaveFormat> f = saveFormatOf(format, path, error);
  // An empty filter means the native package, written by saveDocx; any other format goes through
  // saveConverted. When saveFormatOf fails, `f` is empty, nothing is written, and its `error` text
  // becomes the refusal.
  const bool written =
      f && (f->filter.empty() ? saveDocx(path, d, error) : saveConverted(d, path, *f, error));
  if (!written) {
    s.refuse("Cannot save the document: " + error);
    return false;
  }
  // An export leaves path, saved content and format as they were. A later Save or Close then still
  // writes to the previous file in its previous format.
  if (f->exportOnly) return true;
  d.path = std::filesystem::absolute(path);
  // The content at save time, kept so that changedSinceSaved can compare against it and Close can
  // skip an unchanged document.
  d.savedContent = docxContent(d);
  d.saved = true;
  d.fileFormat = format;
  return true;
}

// Saves in `d.fileFormat`, the format that the last non-export save recorded.
bool saveAt(Session& s, Document& d, const std::filesystem::path& path) {
  return saveAt(s, d, path, d.fileFormat);
}

// A document with no path always counts as changed. Otherwise the whole package content is rebuilt
// and compared as text, which costs a full serialization on each call.
bool changedSinceSaved(const Document& d) {
  return d.path.empty() || docxContent(d) != d.savedContent;
}

// Holds shared pointers to the session and the document, so the Document stays alive after it is
// closed while this object lives. That is why every call first checks that the document is still
// open.
class DocumentObject : public ole::AutomationObject {
 public:
  DocumentObject(std::shared_ptr<Session> s, std::shared_ptr<Document> d)
      : s_(std::move(s)), d_(std::move(d)) {}
  std::string typeName() const override { return "Document"; }

  Result invoke(std::string_view m, const Args& args) override {
    // The check compares pointers against the session's documents, so once the document leaves
    // that list every method and property fails.
    if (!open()) return std::nullopt;
    if (m == "SAVEAS") return saveAs(args);
    if (m == "CLOSE") return closeDocument(*s_, d_, args) ? Result(Value()) : std::nullopt;
    if (m == "PRINTOUT") return printOut(args);
    if (m == "RANGE") return range(args);
    // Only SaveAs, Close, PrintOut and Range take arguments. Every name below fails when given
    // any.
    if (!args.empty()) return std::nullopt;
    if (m == "CONTENT") return Value(makeRange(s_, d_, StoryId::Main, 0, d_->main.size()));
    if (m == "FIELDS") return Value(makeFields(s_, d_));
    if (m == "MAILMERGE") return Value(makeMailMerge(s_, d_));
    if (m == "PAGESETUP") return Value(makePageSetup(d_));
    if (m == "NAME") return Value(d_->name());
    if (m == "ACTIVATE") {
      s_->active = d_;
      return Value();
    }
    if (m == "READONLY") return Value(d_->readOnly);
    // Save refuses read-only documents and documents never named, each with a message. Otherwise
    // it saves to the current path in the current format.
    if (m == "SAVE") {
      if (d_->readOnly) {
        s_->refuse("Cannot save " + d_->name() +
                   ": it was opened read-only (use SaveAs with another name)");
        return std::nullopt;
      }
      if (d_->path.empty()) {
        s_->refuse("Cannot save " + d_->name() + ": it has no file name yet (use SaveAs)");
        return std::nullopt;
      }
      return saveAt(*s_, *d_, d_->path) ? Result(Value()) : std::nullopt;
    }
    // This platform has no proofing tools: the check finds nothing and changes nothing.
    if (m == "CHECKSPELLING" || m == "CHECKGRAMMAR") return Value();
    // Unknown names fail without a refusal message.
    return std::nullopt;
  }
  // No property of a Document can be set through this object.
  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  // Range(Start, End) of the main text; both omitted: all of it.
  Result range(const Args& args) {
    // Both bounds are checked against the main story's size. With size 120: Range(10) gives
    // 10..120; Range(130) fails because the end defaults to 120, which is below the start;
    // Range(5,3) fails; a non-integer bound fails.
    const std::size_t size = d_->main.size();
    const Value* a = argument(args, 0);
    const Value* b = argument(args, 1);
    const auto start = a ? integerOf(*a) : std::optional<std::int64_t>(0);
    const auto end = b ? integerOf(*b) : std::optional<std::int64_t>(size);
    if (args.size() > 2 || !start || !end || *start < 0 || *end < *start ||
        *end > static_cast<std::int64_t>(size))
      return std::nullopt;
    return Value(makeRange(s_, d_, StoryId::Main, static_cast<std::size_t>(*start),
                           static_cast<std::size_t>(*end)));
  }

  // Identity is by pointer, not by name. A document reopened from the same file is a new Document,
  // so an old handle stays closed.
  bool open() const {
    for (const auto& d : s_->documents)
      if (d == d_) return true;
    return false;
  }

  Result saveAs(const Args& args) {
    const Value* nameArg = argument(args, 0);
    const auto name = nameArg ? textOf(*nameArg) : std::nullopt;
    // A missing, non-text or blank name fails without a refusal message.
    if (!name || text::clip(*name).empty()) return std::nullopt;
    // FileFormat defaults to the binary format, not to the format the document currently has.
    const std::int64_t format = integerAt(args, kSaveFormat, kFormatDocument);
    std::string password, writePassword;
    if (!textAt(args, kSavePassword, password) || !textAt(args, kSaveWritePassword, writePassword))
      return std::nullopt;
    if (!password.empty() || !writePassword.empty()) {
      s_->refuse("Cannot save " + *name + ": documents cannot be protected by a password here");
      return std::nullopt;
    }
    // Any nonzero ReadOnlyRecommended is refused rather than ignored.
    if (integerAt(args, kSaveReadOnly, 0) != 0) {
      s_->refuse("Cannot save " + *name + ": a read-only recommendation cannot be kept here");
      return std::nullopt;
    }
    const std::filesystem::path path = text::toUtf8(text::clip(*name));
    std::error_code ec;
    // The error_code overload of equivalent reports false when either path does not exist. Saving
    // a read-only document under a new file name therefore proceeds.
    if (d_->readOnly && std::filesystem::equivalent(path, d_->path, ec)) {
      s_->refuse("Cannot save " + *name + ": " + d_->name() +
                 " was opened read-only; save it under another name");
      return std::nullopt;
    }
    std::string error;
    // The format is checked here first so that an unknown format is refused with the file name.
    // saveAt then resolves it again.
    const std::optional<SaveFormat> f = saveFormatOf(format, path, error);
    if (!f) {
      s_->refuse("Cannot save " + *name + ": " + error);
      return std::nullopt;
    }
    if (!saveAt(*s_, *d_, path, format)) return std::nullopt;
    if (!f->exportOnly) d_->readOnly = false;  // the copy under its new name is the user's
    return Value();
  }

  // The whole document or a range of pages (from-to, or a list), to the printer or, printed
  // to a file, as PDF at the output file name. What cannot be printed as asked (the
  // selection, the current page, odd or even pages only, other items than the text, appending
  // to a print file) is refused rather than printed differently.
  Result printOut(const Args& args) {
    const std::string name = d_->name();
    // Returns nullopt, so `return refuse(...)` both records the message and makes the call fail.
    auto refuse = [&](const std::string& why) {
      s_->refuse("Cannot print " + name + ": " + why);
      return std::nullopt;
    };
    std::string outputFile, pages;
    if (!textAt(args, kPrintOutputFile, outputFile) || !textAt(args, kPrintPages, pages))
      return std::nullopt;
    const std::int64_t range = integerAt(args, kPrintRange, kAllDocument);
    PrintJob job;
    switch (range) {
      case kAllDocument:
        break;
      case kFromTo: {
        const std::int64_t from = integerAt(args, kPrintFrom, 0);
        // To defaults to From, so From alone prints one page: From 3 gives "3-3". A missing From
        // becomes 0 and is refused.
        const std::int64_t to = integerAt(args, kPrintTo, from);
        if (from < 1 || to < from || to > kMaxPage)
          return refuse("the pages from and to must be page numbers, the first not after the last");
        job.pages = text::numberText(from) + "-" + text::numberText(to);
        break;
      }
      case kRangeOfPages: {
        // The clipped Pages text must pass pageList. Its normalized form becomes the job's page
        // list.
        const auto list = pageList(text::clip(pages));
        if (!list) return refuse("the pages must be page numbers and ranges such as 1,3,5-7");
        job.pages = *list;
        break;
      }
      case kSelection:
        return refuse("printing only the selection is not available here");
      case kCurrentPage:
        return refuse("there is no page layout here to know the current page");
      default:
        return refuse("the range to print is unknown");
    }
    // A Pages list given with any range other than 4 is refused rather than ignored.
    if (range != kRangeOfPages && !text::clip(pages).empty())
      return refuse("a list of pages is printed only with the range of pages (4)");
    if (integerAt(args, kPrintItem, 0) != 0)
      return refuse("only the document's text can be printed here");
    if (integerAt(args, kPrintPageType, 0) != 0)
      return refuse("odd or even pages alone cannot be printed here");
    // PrintToFile and OutputFileName must agree. With PrintToFile the name is required and Append
    // must be off; without it, any named file is refused.
    const bool toFile = integerAt(args, kPrintToFile, 0) != 0;
    const std::string_view fileName = text::clip(outputFile);
    if (toFile) {
      if (fileName.empty()) return refuse("printing to a file needs the output file's name");
      if (integerAt(args, kPrintAppend, 0) != 0)
        return refuse("a print file cannot be appended to here");
      job.toFile = std::filesystem::path(text::toUtf8(fileName));
    } else if (!fileName.empty()) {
      return refuse("an output file is named but printing to a file is not asked for");
    }
    // Copies defaults to 1 and must lie in 1..999, so the cast to int cannot overflow.
    const std::int64_t copies = integerAt(args, kPrintCopies, 1);
    if (copies < 1 || copies > 999) return refuse("the number of copies must be from 1 to 999");
    job.copies = static_cast<int>(copies);
    std::string error;
    // A failure inside printJob is reported with the document's name in front of printJob's own
    // message.
    if (!printJob(*d_, job, error)) return refuse(error);
    return Value();
  }

  std::shared_ptr<Session> s_;
  std::shared_ptr<Document> d_;
};

}  // namespace

// SaveChanges (slot 0) defaults to 1; any nonzero value saves first and 0 discards. A document
// unchanged since its last save closes without writing. Any refusal or failed save returns false
// and leaves the document open in the session.
bool closeDocument(Session& s, const std::shared_ptr<Document>& d, const Args& args) {
  const bool save = integerAt(args, 0, 1) != 0;
  if (save && changedSinceSaved(*d)) {
    if (d->path.empty()) {
      s.refuse("Cannot close " + d->name() + " saving it: it has no file name yet");
      return false;
    }
    if (d->readOnly) {
      s.refuse("Cannot close " + d->name() + " saving it: it was opened read-only");
      return false;
    }
    if (!saveAt(s, *d, d->path)) return false;
  }
  s.close(d);
  return true;
}

// Each call makes a new object; several objects for one document all see the same Document and
// Session.
ole::ObjectPtr makeDocumentObject(std::shared_ptr<Session> session, std::shared_ptr<Document> d) {
  return std::make_shared<DocumentObject>(std::move(session), std::move(d));
}

}  // namespace doc
