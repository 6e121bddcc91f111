#pragma once
// The server's object model, reached from the application object: Documents, ActiveDocument
// (PageSetup), ActiveWindow (ActivePane.View) and Selection (Font, ParagraphFormat).
#include <memory>

#include "platform/doc/model.h"
#include "platform/doc/session.h"
#include "platform/ole/automation.h"

namespace doc {

ole::ObjectPtr makeApplication(std::shared_ptr<Session> session);
ole::ObjectPtr makeSelection(std::shared_ptr<Session> session);
ole::ObjectPtr makeDocumentObject(std::shared_ptr<Document> d);

}  // namespace doc
