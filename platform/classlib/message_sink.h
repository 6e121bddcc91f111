#pragma once
// Where the error handler's messages go: the terminal in the programs, a recording in tests.
// Captions and texts are Windows-1252.
#include <mutex>
#include <string>
#include <vector>

namespace classlib {

struct ShownMessage {
  int id = 0;
  int level = 0;
  std::string caption;
  std::string text;
  std::string procedure;  // the innermost procedure name, "" when none
  bool question = false;
  bool answer = false;  // for a question: what was answered
};

// Every message waits on the user, so nothing the program holds for others (a table's read
// transaction) is held across one: show and ask release it first, whatever the sink.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  void show(const ShownMessage& message);
  // A yes/no question; true for yes.
  bool ask(const ShownMessage& question);

 protected:
  virtual void doShow(const ShownMessage& message) = 0;
  virtual bool doAsk(const ShownMessage& question) = 0;
};

// Caption and text on stderr. A question is asked on the terminal when stdin is one; otherwise
// nobody can answer, so it is answered "no" and the output says so.
class TerminalSink : public MessageSink {
 protected:
  void doShow(const ShownMessage& message) override;
  bool doAsk(const ShownMessage& question) override;
};

// Keeps every message; questions get the answers queued with answerNext (then "no").
class RecordingSink : public MessageSink {
 public:
  void answerNext(bool yes);
  std::vector<ShownMessage> messages() const;
  void clear();

 protected:
  void doShow(const ShownMessage& message) override;
  bool doAsk(const ShownMessage& question) override;

 private:
  mutable std::mutex mutex_;
  std::vector<ShownMessage> messages_;
  std::vector<bool> answers_;
};

}  // namespace classlib
