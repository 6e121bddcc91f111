/*
 * Sends shown messages to stderr or to a recorded list. The public show and ask call
 * runtime::beforeUserWait before handing over to doShow or doAsk, so a derived sink only prints or
 * records.
 */
#include "platform/classlib/message_sink.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/runtime/user_wait.h"
#include "platform/text/cp1252.h"

namespace classlib {

namespace {

void printMessage(const ShownMessage& m) {
  std::cerr << text::toUtf8(m.caption);
  // The procedure name appears in parentheses only when one is set.
  if (!m.procedure.empty()) std::cerr << " (" << text::toUtf8(m.procedure) << ")";
  std::cerr << ": " << text::toUtf8(m.text) << '\n';
}

}  // namespace

void MessageSink::show(const ShownMessage& message) {
  runtime::beforeUserWait();
  doShow(message);
}

bool MessageSink::ask(const ShownMessage& question) {
  runtime::beforeUserWait();
  return doAsk(question);
}

void TerminalSink::doShow(const ShownMessage& message) {
  printMessage(message);
  std::cerr.flush();
}

bool TerminalSink::doAsk(const ShownMessage& question) {
  printMessage(question);
  // When stdin is not a terminal, nobody can answer, so the reply is no and stderr says so.
  if (!isatty(STDIN_FILENO)) {
    std::cerr << "(no terminal to answer: taken as No)\n";
    return false;
  }
  std::cerr << "Yes or No [y/N]? ";
  std::cerr.flush();
  std::string line;
  if (!std::getline(std::cin, line)) return false;
  // Only the first character counts: "yes" and "Y" give yes, while an empty line, end of input or
  // anything else gives no.
  return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
}

void RecordingSink::doShow(const ShownMessage& message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(message);
}

bool RecordingSink::doAsk(const ShownMessage& question) {
  std::lock_guard lock(mutex_);
  bool yes = false;
  // Queued answers are used first in, first out, and an empty queue answers no. The question is
  // recorded with its answer.
  if (!answers_.empty()) {
    yes = answers_.front();
    answers_.erase(answers_.begin());
  }
  ShownMessage m = question;
  m.question = true;
  m.answer = yes;
  messages_.push_back(m);
  return yes;
}

void RecordingSink::answerNext(bool yes) {
  std::lock_guard lock(mutex_);
  answers_.push_back(yes);
}

std::vector<ShownMessage> RecordingSink::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

void RecordingSink::clear() {
  std::lock_guard lock(mutex_);
  messages_.clear();
  // Clearing drops both the recorded messages and any answers still queued.
  answers_.clear();
}

}  // namespace classlib
