#pragma once
// The error handler of windows and table objects (ERRORCLASS) and its per-thread status
// (ERRORSTATUSCLASS). Messages are numbered; each has a level, a caption and a text in which
// %Field, %File and %Message are filled in when it is shown.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/message_sink.h"

namespace classlib {

namespace msg {
inline constexpr int kRecordRetrieval = 1;
inline constexpr int kFileOpen = 2;
inline constexpr int kRecordWrite = 4;
inline constexpr int kDuplicateKey = 15;
inline constexpr int kValueNotInList = 17;
inline constexpr int kValueOutOfRange = 20;
inline constexpr int kRestrictDelete = 33;
inline constexpr int kRestrictUpdate = 34;
inline constexpr int kAutoIncrement = 35;
}  // namespace msg

struct MessageDef {
  int id;
  int level;
  const char* caption;
  const char* text;
};

// The message catalogue; nullptr for an unknown number.
const MessageDef* findMessage(int id);

// One per thread: what the handler was told on this thread and what it last showed.
class ErrorStatusClass {
 public:
  static ErrorStatusClass& thisThread();

  std::string field;
  std::string file;
  std::vector<std::string> procedures;
  int lastId = 0;
  int lastLevel = 0;
  std::string lastText;
};

class ErrorClass {
 public:
  ErrorClass();
  void setSink(std::shared_ptr<MessageSink> sink);
  MessageSink& sink() const { return *sink_; }

  // SETFIELD / the file a message is about, both kept per thread.
  void setField(std::string_view name);
  void setFile(std::string_view name);
  // SETPROCEDURENAME: with a name it is pushed, without one the last name is taken off.
  void setProcedureName(std::string_view name);
  void setProcedureName();
  std::string procedureName() const;  // the innermost, "" when none

  // THROWMESSAGE: shows the message and returns its level.
  int throwMessage(int id, std::string_view message = {});
  // The message as a yes/no question; true for yes.
  bool askMessage(int id, std::string_view message = {});
  // The text with %Field, %File and %Message filled in for this thread.
  std::string fillText(int id, std::string_view message) const;

  ErrorStatusClass& status() const { return ErrorStatusClass::thisThread(); }

 private:
  ShownMessage compose(int id, std::string_view message) const;
  std::shared_ptr<MessageSink> sink_;
};

// The program's global handler (GLOBALERRORS), used by every table object.
ErrorClass& globalErrors();

}  // namespace classlib
