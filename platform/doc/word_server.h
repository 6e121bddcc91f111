#pragma once
// The word-processor automation server registered for "Word.Application".
#include <filesystem>
#include <iosfwd>
#include <memory>

#include "platform/doc/session.h"
#include "platform/ole/automation.h"

namespace doc {

class WordServer : public ole::AutomationServer {
 public:
  WordServer();
  ole::ObjectPtr application() override;
  // Each unsaved document goes to the current folder as Document1.docx, Document2.docx ...
  bool persistUnsaved(std::ostream& log) override;
  bool persistUnsavedIn(const std::filesystem::path& folder, std::ostream& log);
  const Session& session() const { return *session_; }
  Session& session() { return *session_; }

 private:
  std::shared_ptr<Session> session_;
  ole::ObjectPtr application_;
};

// Registers the server under its ProgID; the program calls this once at start.
void registerWordServer();

}  // namespace doc
