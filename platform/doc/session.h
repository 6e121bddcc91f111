#pragma once
// What one running word-processor server holds: its documents and which one is active.
#include <memory>
#include <vector>

#include "platform/doc/model.h"

namespace doc {

struct Session {
  std::vector<std::shared_ptr<Document>> documents;  // in creation order
  std::shared_ptr<Document> active;
  int created = 0;  // numbers the documents Document1, Document2 ...
  bool visible = false;

  Document& add() {
    documents.push_back(std::make_shared<Document>(++created));
    active = documents.back();
    return *active;
  }
};

}  // namespace doc
