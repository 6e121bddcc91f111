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

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void show(const ShownMessage& message) = 0;
  // A yes/no question; true for yes.
  virtual bool ask(const ShownMessage& question) = 0;
};

// Caption and text on stderr. A question is asked on the terminal when stdin is one; otherwise
// nobody can answer, so it is answered "no" and the output says so.
class TerminalSink : public MessageSink {
 public:
  void show(const ShownMessage& message) override;
  bool ask(const ShownMessage& question) override;
};

// Keeps every message; questions get the answers queued with answerNext (then "no").
class RecordingSink : public MessageSink {
 public:
  void show(const ShownMessage& message) override;
  bool ask(const ShownMessage& question) override;

  void answerNext(bool yes);
  std::vector<ShownMessage> messages() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<ShownMessage> messages_;
  std::vector<bool> answers_;
};

}  // namespace classlib
