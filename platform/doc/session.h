#pragma once
// What one running word-processor server holds: its documents and which one is active.
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/doc/clipboard_content.h"
#include "platform/doc/model.h"
#include "platform/ole/automation.h"

namespace doc {

// What Selection.Find keeps between calls.
struct FindSettings {
  std::string text;
  bool forward = true;
  int wrap = 0;  // 0 stop at the end, 1 continue from the other end, 2 ask (stops: no dialog)
  bool format = false;
  bool matchCase = false;
  bool wholeWord = false;
  bool wildcards = false;
  bool soundsLike = false;
  bool allWordForms = false;
};

struct Session {
  std::vector<std::shared_ptr<Document>> documents;  // in creation order
  std::shared_ptr<Document> active;
  int created = 0;  // numbers the documents Document1, Document2 ...
  bool visible = false;
  // Kept as set; this server shows no dialogs and draws no screen. DisplayAlerts is the alert
  // level: -1 all, -2 message boxes only, 0 none.
  int displayAlerts = -1;
  bool screenUpdating = true;
  int windowState = 0;  // 0 normal, 1 maximized, 2 minimized
  // What Selection.Copy or Cut took last; nothing until then.
  std::optional<ClipContent> clipboard;
  // The documents open when Quit was called: written at the end of the program as those left
  // open are.
  std::vector<std::shared_ptr<Document>> leftAtQuit;
  // Options.DefaultFilePath, by the kind of path it names.
  std::map<std::int64_t, std::string> defaultPaths;
  // Why the last calls that could not be carried out were refused; each is also printed.
  std::vector<std::string> refusals;
  FindSettings find;

  void refuse(std::string reason) {
    std::cerr << reason << '\n';
    ole::noteRefusal(reason);
    refusals.push_back(std::move(reason));
  }
  void close(const std::shared_ptr<Document>& d) {
    std::erase(documents, d);
    if (active == d) active = documents.empty() ? nullptr : documents.front();
  }

  Document& add() {
    documents.push_back(std::make_shared<Document>(++created));
    active = documents.back();
    return *active;
  }
};

}  // namespace doc
