// Waiting on the user never holds a table another program waits to write: the message sink ends
// the calling thread's held reads itself, for messages and questions alike.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "platform/classlib/error_class.h"
#include "platform/files/read_run.h"
#include "tests/platform/files/lines.h"

namespace {

using namespace filestest;
using files::TableFile;

// Another program adds a record to LINES; its ERRORCODE(), once it has given up or written.
int writeFromAnotherProgram() {
  const pid_t pid = fork();
  if (pid == 0) {
    TableFile t(linesLayout());
    t.open();
    if (files::errorCode() == 0) {
      fill(t, {2, 1, 9, 0, "", "Z"});
      t.add();
    }
    _exit(files::errorCode() & 0xff);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The user answers only once the other program is through.
class WriterWaits : public classlib::MessageSink {
 public:
  int writerCode = -1;

 protected:
  void doShow(const classlib::ShownMessage&) override { writerCode = writeFromAnotherProgram(); }
  bool doAsk(const classlib::ShownMessage&) override {
    writerCode = writeFromAnotherProgram();
    return true;
  }
};

class UserWaitTest : public TempFolder {};

TEST_F(UserWaitTest, MessagesAndQuestionsLetAWaitingWriterIn) {
  for (const bool question : {false, true}) {
    SCOPED_TRACE(question ? "askMessage" : "throwMessage");
    {
      TableFile fresh(linesLayout());
      makeLines(fresh, {{1, 1, 1, 0, "", "A"}, {1, 1, 2, 0, "", "B"}});
    }
    auto sink = std::make_shared<WriterWaits>();
    classlib::ErrorClass errors;
    errors.setSink(sink);
    TableFile t(linesLayout());
    t.open(files::kReadOnlyDenyNone);
    files::ReadRun run;
    const auto before = t.records();
    // The run holds its read now: the other program cannot write.
    ASSERT_NE(writeFromAnotherProgram(), 0);
    if (question) {
      EXPECT_TRUE(errors.askMessage(35, "Try again?"));
    } else {
      errors.throwMessage(35, "Try again?");
    }
    EXPECT_EQ(sink->writerCode, 0);
    EXPECT_EQ(t.records(), before + 1) << "the next read begins a new transaction";
    errors.status() = classlib::ErrorStatusClass();
  }
}

}  // namespace
