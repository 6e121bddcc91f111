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
ole::ObjectPtr makeDocumentObject(std::shared_ptr<Session> session, std::shared_ptr<Document> d);
ole::ObjectPtr makePageSetup(std::shared_ptr<Document> d);
// Closes `d`, saving it first when the first argument asks to (omitted or non-zero) and it has
// changed; a changed document that has never been saved keeps open, since it has no name to
// be saved under. False when it stays open.
bool closeDocument(Session& s, const std::shared_ptr<Document>& d, const ole::Args& args);
// Documents.Open(FileName, ConfirmConversions, ReadOnly, AddToRecentFiles, PasswordDocument):
// the file becomes the active document; refused, with the reason printed, when it cannot be
// read as a .docx document.
ole::Result openDocument(const std::shared_ptr<Session>& s, const ole::Args& args);

}  // namespace doc
