// Documents.Open: a user's .docx file becomes an open document.
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/doc/docx_reader.h"
#include "platform/doc/objects.h"
#include "platform/doc/package.h"
#include "platform/doc/values.h"
#include "platform/text/cp1252.h"

namespace doc {

namespace {

namespace fs = std::filesystem;

// Open(FileName, ConfirmConversions, ReadOnly, AddToRecentFiles, PasswordDocument, ...).
constexpr std::size_t kOpenReadOnly = 2;
// Argument indexes of Open, counted from 0: ReadOnly is the third argument and PasswordDocument
// the fifth.
constexpr std::size_t kOpenPassword = 4;
// Larger files are no document a person wrote; they are refused before being read.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{512} << 20;

// Reads the whole file into memory, or gives nullopt with `error` set to a reason fit to follow
// "Cannot open NAME: ".
std::optional<std::string> fileBytes(const fs::path& path, std::string& error) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A missing file is checked first, so that it gets a plain reason rather than the system's
  // message.
  if (status.type() == fs::file_type::not_found) {
    error = "there is no such file";
    return std::nullopt;
  }
  if (ec || !fs::is_regular_file(status)) {
    error = ec ? ec.message() : "it is not a file";
    return std::nullopt;
  }
  // The size is checked before reading, so an oversized file is never loaded.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileSize) {
    error = ec ? ec.message() : "it is too large to be a document";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty but readable file passes here as an empty string, and readDocx judges it.
  if (in.bad() || !in.is_open()) {
    error = "it cannot be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// Malformed arguments (no name, a blank name, a ReadOnly that is not an integer, a password that
// is not text) fail the call without printing a refusal. Only a file that cannot be opened or read
// is refused with its reason.
ole::Result openDocument(const std::shared_ptr<Session>& s, const ole::Args& args) {
  const ole::Value* nameArg = argument(args, 0);
  const auto name = nameArg ? textOf(*nameArg) : std::nullopt;
  if (!name || text::clip(*name).empty()) return std::nullopt;
  const std::string shown(text::clip(*name));
  const ole::Value* readOnlyArg = argument(args, kOpenReadOnly);
  // An omitted ReadOnly means writable. A ReadOnly that is given but is not an integer makes
  // `readOnly` empty, and the call fails.
  const auto readOnly = readOnlyArg ? integerOf(*readOnlyArg) : std::optional<std::int64_t>(0);
  if (!readOnly) return std::nullopt;
  // A password is asked for only by an encrypted file, which is refused below whatever it is.
  if (const ole::Value* password = argument(args, kOpenPassword); password && !textOf(*password))
    return std::nullopt;

  std::error_code ec;
  const fs::path path = fs::absolute(fs::path(text::toUtf8(shown)), ec);
  if (ec) {
    s->refuse("Cannot open " + shown + ": " + ec.message());
    return std::nullopt;
  }
  // The file is open already: the word processor shows that document again.
  for (const std::shared_ptr<Document>& open : s->documents)
    if (!open->path.empty() && fs::equivalent(open->path, path, ec)) {
      // The document already open becomes active as it stands. It is not read again, and this
      // call's ReadOnly does not change it.
      s->active = open;
      return ole::Value(makeDocumentObject(s, open));
    }
  std::string error;
  const std::optional<std::string> bytes = fileBytes(path, error);
  // An opened document goes by its file's name and takes no DocumentN number.
  auto d = std::make_shared<Document>(0);
  // `error` holds the reason from whichever step failed, fileBytes or readDocx.
  if (!bytes || !readDocx(*bytes, *d, error)) {
    s->refuse("Cannot open " + shown + ": " + error);
    return std::nullopt;
  }
  d->path = path;
  d->readOnly = *readOnly != 0;
  d->saved = true;
  // The content is recorded as saved, so a Save with no edits in between finds nothing changed.
  d->savedContent = docxContent(*d);
  s->documents.push_back(d);
  s->active = d;
  return ole::Value(makeDocumentObject(s, s->active));
}

// Any argument given past Template fails the whole call.
ole::Result addDocument(const std::shared_ptr<Session>& s, const ole::Args& args) {
  // Add(Template, NewTemplate, DocumentType, Visible): only the template is taken.
  for (std::size_t i = 1; i < args.size(); ++i)
    if (argument(args, i)) return std::nullopt;
  const ole::Value* templateArg = argument(args, 0);
  if (!templateArg) {
    s->add();
    return ole::Value(makeDocumentObject(s, s->active));
  }
  const auto name = textOf(*templateArg);
  if (!name) return std::nullopt;
  const std::string shown(text::clip(*name));
  auto refuse = [&](const std::string& why) -> ole::Result {
    s->refuse("Cannot create a document on the template " + shown + ": " + why);
    s->active = nullptr;
    return std::nullopt;
  };
  if (shown.empty()) return refuse("no template is named");
  std::error_code ec;
  const fs::path path = fs::absolute(fs::path(text::toUtf8(shown)), ec);
  if (ec) return refuse(ec.message());
  std::string error;
  const std::optional<std::string> bytes = fileBytes(path, error);
  // The template is read into a scratch document, so a bad template adds nothing to the session.
  // The new document takes only the stories, page set-up and package; its path stays empty, so the
  // template's file is never the one saved to.
  Document made(0);
  if (!bytes || !readDocx(*bytes, made, error)) return refuse(error);
  Document& d = s->add();
  d.main = std::move(made.main);
  d.header = std::move(made.header);
  d.footer = std::move(made.footer);
  d.page = made.page;
  d.package = std::move(made.package);
  return ole::Value(makeDocumentObject(s, s->active));
}

}  // namespace doc
