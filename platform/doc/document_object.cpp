// ActiveDocument and Documents(n): its page, its name, activating, saving, closing, printing
// and proofing.
#include <string_view>

#include "platform/doc/objects.h"
#include "platform/doc/package.h"
#include "platform/doc/print_out.h"
#include "platform/doc/values.h"
#include "platform/text/cp1252.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

// The file formats written as .docx: the binary document format's number (asked for by
// default) and the two numbers of the XML document format.
constexpr std::int64_t kFormatDocument = 0;
constexpr std::int64_t kFormatXml = 12;
constexpr std::int64_t kFormatDefault = 16;

// SaveAs(FileName, FileFormat, LockComments, Password, AddToRecentFiles, WritePassword,
// ReadOnlyRecommended, EmbedTrueTypeFonts): the slots read here.
constexpr std::size_t kSaveFormat = 1;
constexpr std::size_t kSavePassword = 3;
constexpr std::size_t kSaveWritePassword = 5;
constexpr std::size_t kSaveReadOnly = 6;

// PrintOut(Background, Append, Range, OutputFileName, From, To, Item, Copies, Pages,
// PageType, PrintToFile, Collate).
constexpr std::size_t kPrintRange = 2;
constexpr std::size_t kPrintOutputFile = 3;
constexpr std::size_t kPrintItem = 6;
constexpr std::size_t kPrintCopies = 7;
constexpr std::size_t kPrintPages = 8;
constexpr std::size_t kPrintPageType = 9;
constexpr std::size_t kPrintToFile = 10;

std::int64_t integerAt(const Args& args, std::size_t i, std::int64_t otherwise) {
  const Value* v = argument(args, i);
  if (!v) return otherwise;
  return integerOf(*v).value_or(otherwise);
}

bool textAt(const Args& args, std::size_t i, std::string& out) {
  const Value* v = argument(args, i);
  if (!v) return true;
  const auto t = textOf(*v);
  if (!t) return false;
  out = *t;
  return true;
}

// Writes the document at `path` and remembers it as saved there.
bool saveAt(Session& s, Document& d, const std::filesystem::path& path) {
  std::string error;
  if (!saveDocx(path, d, error)) {
    s.refuse("Cannot save the document: " + error);
    return false;
  }
  d.path = std::filesystem::absolute(path);
  d.savedContent = docxContent(d);
  d.saved = true;
  return true;
}

bool changedSinceSaved(const Document& d) {
  return d.path.empty() || docxContent(d) != d.savedContent;
}

class DocumentObject : public ole::AutomationObject {
 public:
  DocumentObject(std::shared_ptr<Session> s, std::shared_ptr<Document> d)
      : s_(std::move(s)), d_(std::move(d)) {}
  std::string typeName() const override { return "Document"; }

  Result invoke(std::string_view m, const Args& args) override {
    if (!open()) return std::nullopt;
    if (m == "SAVEAS") return saveAs(args);
    if (m == "CLOSE") return closeDocument(*s_, d_, args) ? Result(Value()) : std::nullopt;
    if (m == "PRINTOUT") return printOut(args);
    if (m == "RANGE") return range(args);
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
    return std::nullopt;
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  // Range(Start, End) of the main text; both omitted: all of it.
  Result range(const Args& args) {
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

  bool open() const {
    for (const auto& d : s_->documents)
      if (d == d_) return true;
    return false;
  }

  Result saveAs(const Args& args) {
    const Value* nameArg = argument(args, 0);
    const auto name = nameArg ? textOf(*nameArg) : std::nullopt;
    if (!name || text::clip(*name).empty()) return std::nullopt;
    const std::int64_t format = integerAt(args, kSaveFormat, kFormatDocument);
    if (format != kFormatDocument && format != kFormatXml && format != kFormatDefault) {
      s_->refuse("Cannot save " + *name + ": only the .docx format can be written here");
      return std::nullopt;
    }
    std::string password, writePassword;
    if (!textAt(args, kSavePassword, password) || !textAt(args, kSaveWritePassword, writePassword))
      return std::nullopt;
    if (!password.empty() || !writePassword.empty()) {
      s_->refuse("Cannot save " + *name + ": documents cannot be protected by a password here");
      return std::nullopt;
    }
    if (integerAt(args, kSaveReadOnly, 0) != 0) {
      s_->refuse("Cannot save " + *name + ": a read-only recommendation cannot be kept here");
      return std::nullopt;
    }
    const std::filesystem::path path = text::toUtf8(text::clip(*name));
    std::error_code ec;
    if (d_->readOnly && std::filesystem::equivalent(path, d_->path, ec)) {
      s_->refuse("Cannot save " + *name + ": " + d_->name() +
                 " was opened read-only; save it under another name");
      return std::nullopt;
    }
    if (!saveAt(*s_, *d_, path)) return std::nullopt;
    d_->readOnly = false;  // the copy under its new name is the user's to change
    return Value();
  }

  // Only the whole document, to the printer: other ranges, items and print-to-file are
  // refused rather than printed differently.
  Result printOut(const Args& args) {
    std::string outputFile, pages;
    if (!textAt(args, kPrintOutputFile, outputFile) || !textAt(args, kPrintPages, pages))
      return std::nullopt;
    if (integerAt(args, kPrintRange, 0) != 0 || integerAt(args, kPrintItem, 0) != 0 ||
        integerAt(args, kPrintPageType, 0) != 0 || integerAt(args, kPrintToFile, 0) != 0 ||
        !text::clip(outputFile).empty() || !text::clip(pages).empty()) {
      s_->refuse("Cannot print " + d_->name() + ": only the whole document can be printed here");
      return std::nullopt;
    }
    const std::int64_t copies = integerAt(args, kPrintCopies, 1);
    std::string error;
    if (copies < 1 || copies > 999) error = "the number of copies must be from 1 to 999";
    if (error.empty() && printDocument(*d_, static_cast<int>(copies), error)) return Value();
    s_->refuse("Cannot print " + d_->name() + ": " + error);
    return std::nullopt;
  }

  std::shared_ptr<Session> s_;
  std::shared_ptr<Document> d_;
};

}  // namespace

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

ole::ObjectPtr makeDocumentObject(std::shared_ptr<Session> session, std::shared_ptr<Document> d) {
  return std::make_shared<DocumentObject>(std::move(session), std::move(d));
}

}  // namespace doc
