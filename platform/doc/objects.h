#pragma once
// The server's object model, reached from the application object: Documents, ActiveDocument
// (PageSetup), ActiveWindow (ActivePane.View) and Selection (Font, ParagraphFormat).
#include <functional>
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
// Documents.Add(Template): a new document, empty or holding the template's content, styles,
// headers and footers (the template itself is never written). A template that cannot be read
// is refused with its reason, and no document is active afterwards, so that what was meant for
// the new document goes nowhere rather than into another one.
ole::Result addDocument(const std::shared_ptr<Session>& s, const ole::Args& args);

// ---- Editing: ranges, find, fields, pictures, tables, mail merge.
Story& storyOf(Document& d, StoryId id);
// A span of one story of a document; `start`/`end` are updated by the edits made through it.
ole::ObjectPtr makeRange(std::shared_ptr<Session> s, std::shared_ptr<Document> d, StoryId story,
                         std::size_t start, std::size_t end);
// The document, story and span of a Range object made by makeRange; false for anything else.
bool rangeSpan(const ole::Value& value, std::shared_ptr<Document>& d, StoryId& story,
               std::size_t& start, std::size_t& end);
void setRangeSpan(const ole::ObjectPtr& range, std::size_t start, std::size_t end);
// Selection.Find (range == nullptr) or Range.Find.
ole::ObjectPtr makeFind(std::shared_ptr<Session> s, ole::ObjectPtr range);
ole::ObjectPtr makeFields(std::shared_ptr<Session> s, std::shared_ptr<Document> d);
ole::ObjectPtr makeWordBasic(std::shared_ptr<Session> s);
ole::ObjectPtr makeInlineShapes(std::shared_ptr<Session> s);
ole::ObjectPtr makeMailMerge(std::shared_ptr<Session> s, std::shared_ptr<Document> d);
// Replaces [start, end) of `story` by what `insert` types at the insertion point, keeping the
// selection where it was (moved along, or after the new text when it was inside the span).
// Answers the end of the new text.
std::size_t replaceSpan(Story& story, std::size_t start, std::size_t end,
                        const std::function<void()>& insert);

}  // namespace doc
