/*
 * Creates one shared session and builds the application object over it. persistUnsavedIn writes
 * each document that still needs keeping to the first free name built from "Document" and ".docx".
 * It then marks that document saved and logs the absolute path, or logs the error.
 */
#include "platform/doc/word_server.h"

#include <ostream>
#include <string>

#include "platform/doc/first_free.h"
#include "platform/doc/objects.h"
#include "platform/doc/package.h"

namespace doc {

WordServer::WordServer()
    : session_(std::make_shared<Session>()), application_(makeApplication(session_)) {}

ole::ObjectPtr WordServer::application() {
  return application_;
}

bool WordServer::persistUnsaved(std::ostream& log) {
  return persistUnsavedIn(std::filesystem::current_path(), log);
}

bool WordServer::persistUnsavedIn(const std::filesystem::path& folder, std::ostream& log) {
  bool allWritten = true;
  // Documents left at quit are listed first, so they are written first and take the lower free
  // numbers.
  std::vector<std::shared_ptr<Document>> all = session_->leftAtQuit;
  all.insert(all.end(), session_->documents.begin(), session_->documents.end());
  for (const std::shared_ptr<Document>& d : all) {
    // Saved by SaveAs and not changed since: the file it was saved to is all there is to keep.
    if (d->saved && (d->savedContent.empty() || docxContent(*d) == d->savedContent)) continue;
    std::string error;
    const std::optional<std::filesystem::path> path =
        writeFirstFree(folder, "Document", ".docx", docxFill(*d), error);
    if (!path) {
      log << "Cannot write the document: " << error << '\n';
      // A failed write is logged and the remaining documents are still tried. The result is false
      // when any write failed.
      allWritten = false;
      continue;
    }
    d->saved = true;
    // With saved set and savedContent empty, the check above skips this document on later calls
    // without comparing its content.
    d->savedContent.clear();
    log << std::filesystem::absolute(*path).string() << '\n';
  }
  return allWritten;
}

void registerWordServer() {
  ole::registerServer("Word.Application", [] { return std::make_unique<WordServer>(); });
}

}  // namespace doc
