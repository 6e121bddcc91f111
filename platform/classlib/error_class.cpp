/*
 * Builds the text of error and question messages from a fixed table plus per-thread state, then
 * hands them to a replaceable sink. A message id selects a table entry, or a generic fallback,
 * giving a level, a caption and a text whose %Field, %File and %Message placeholders are filled
 * from earlier setField/setFile calls and the caller's message. The state reached through status()
 * also holds a stack of procedure names and the last message shown or asked. ErrorClass composes a
 * ShownMessage, records it as the last one and passes it to the sink, which is a terminal sink
 * unless setSink supplies another.
 */
#include "platform/classlib/error_class.h"

#include <array>

#include "platform/classlib/levels.h"

namespace classlib {

namespace {

// findMessage scans this table in order, so the first entry with a given id wins.
constexpr std::array kMessages = {
    MessageDef{msg::kRecordRetrieval, kLevelNotify, "Record Retrieval Error",
               "A record of %File could not be read. Error: %Message."},
    MessageDef{msg::kFileOpen, kLevelFatal, "File Open Error",
               "The file %File could not be opened. Error: %Message."},
    MessageDef{msg::kRecordWrite, kLevelNotify, "Record Write Error",
               "The record could not be written to %File. Error: %Message."},
    MessageDef{msg::kDuplicateKey, kLevelNotify, "Duplicate Key Error",
               "This record would repeat a value of the key %Message in %File. The record "
               "was not saved."},
    MessageDef{msg::kValueNotInList, kLevelNotify, "Value Error",
               "The value of %Field must be in the list : %Message."},
    MessageDef{msg::kValueOutOfRange, kLevelNotify, "Range Error",
               "The value of %Field must be higher than %Message."},
    MessageDef{msg::kRestrictDelete, kLevelNotify, "Referential Integrity Delete Error",
               "This record is referenced from the file %File. This record cannot be deleted "
               "while these references exist."},
    MessageDef{msg::kRestrictUpdate, kLevelNotify, "Referential Integrity Update Error",
               "This record is referenced from the file %File. Its linking fields cannot be "
               "changed while these references exist."},
    MessageDef{msg::kAutoIncrement, kLevelNotify, "Auto Increment Error",
               "A new record of %File could not be numbered: %Message"},
};

// Used for any id not in the table: notify level, caption "Error", and the caller's message as the
// whole text.
const MessageDef kUnknown{0, kLevelNotify, "Error", "%Message"};

void replaceAll(std::string& s, std::string_view what, std::string_view with) {
  for (std::size_t at = s.find(what); at != std::string::npos;
       at = s.find(what, at + with.size())) {
    s.replace(at, what.size(), with);
  }
}

}  // namespace

const MessageDef* findMessage(int id) {
  for (const MessageDef& m : kMessages) {
    if (m.id == id) return &m;
  }
  // Returns nullptr when the id is absent; callers then fall back to kUnknown.
  return nullptr;
}

ErrorStatusClass& ErrorStatusClass::thisThread() {
  // Built on each thread's first call and kept for that thread's lifetime.
  thread_local ErrorStatusClass status;
  return status;
}

ErrorClass::ErrorClass() : sink_(std::make_shared<TerminalSink>()) {}

void ErrorClass::setSink(std::shared_ptr<MessageSink> sink) {
  // A null sink restores the terminal sink, so sink_ is never null.
  sink_ = sink ? std::move(sink) : std::make_shared<TerminalSink>();
}

void ErrorClass::setField(std::string_view name) {
  status().field = name;
}
void ErrorClass::setFile(std::string_view name) {
  status().file = name;
}

void ErrorClass::setProcedureName(std::string_view name) {
  // Pushes onto a stack that the argument-less overload pops.
  status().procedures.emplace_back(name);
}

void ErrorClass::setProcedureName() {
  auto& names = status().procedures;
  // Popping an empty stack does nothing.
  if (!names.empty()) names.pop_back();
}

std::string ErrorClass::procedureName() const {
  const auto& names = status().procedures;
  // Returns the top of the stack, or an empty string when nothing has been pushed.
  return names.empty() ? std::string() : names.back();
}

std::string ErrorClass::fillText(int id, std::string_view message) const {
  const MessageDef* def = findMessage(id);
  std::string text = (def ? *def : kUnknown).text;
  // %Message last, so a message text that happens to hold "%Field" is not filled in again.
  replaceAll(text, "%Field", status().field);
  // Example: with field "Qty" and message "1, 2", "The value of %Field must be in the list :
  // %Message." becomes "The value of Qty must be in the list : 1, 2."
  replaceAll(text, "%File", status().file);
  replaceAll(text, "%Message", message);
  return text;
}

ShownMessage ErrorClass::compose(int id, std::string_view message) const {
  const MessageDef* def = findMessage(id);
  ShownMessage shown;
  shown.id = id;
  shown.level = (def ? *def : kUnknown).level;
  shown.caption = (def ? *def : kUnknown).caption;
  shown.procedure = procedureName();
  shown.text = fillText(id, message);
  return shown;
}

int ErrorClass::throwMessage(int id, std::string_view message) {
  // The last id, level and text are stored before the sink shows the message.
  const ShownMessage shown = compose(id, message);
  ErrorStatusClass& s = status();
  s.lastId = shown.id;
  s.lastLevel = shown.level;
  s.lastText = shown.text;
  sink_->show(shown);
  // Returns the level so the caller can act on it.
  return shown.level;
}

bool ErrorClass::askMessage(int id, std::string_view message) {
  ShownMessage shown = compose(id, message);
  // Same as throwMessage, except the message is marked as a question and the sink's answer is
  // returned.
  shown.question = true;
  ErrorStatusClass& s = status();
  s.lastId = shown.id;
  s.lastLevel = shown.level;
  s.lastText = shown.text;
  return sink_->ask(shown);
}

ErrorClass& globalErrors() {
  // A single instance for the whole process, built on the first call.
  static ErrorClass errors;
  return errors;
}

}  // namespace classlib
