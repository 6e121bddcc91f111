/*
 * Tests for ErrorClass. It fills message templates with the field, file and message, and keeps a
 * stack of procedure names. Questions are answered from the sink's queue, falling back to No.
 * Field, file and procedure status belong to the calling thread. Most tests use a RecordingSink to
 * see each shown message; the last uses the default terminal sink on stderr.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/classlib/error_class.h"
#include "platform/classlib/levels.h"
#include "platform/classlib/thread_number.h"
#include "platform/text/cp1252.h"

namespace {

using classlib::ErrorClass;
using classlib::RecordingSink;

// One template case: inputs id, field, file and message, and the caption and text expected from
// the sink.
struct MessageCase {
  int id;
  const char* field;
  const char* file;
  const char* message;
  const char* caption;
  const char* text;
};

class ErrorClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = std::make_shared<RecordingSink>();
    errors.setSink(sink);
  }
  // The status belongs to the thread, not to one handler.
  void TearDown() override { errors.status() = classlib::ErrorStatusClass(); }
  ErrorClass errors;
  std::shared_ptr<RecordingSink> sink;
};

TEST_F(ErrorClassTest, MessagesFillInFieldFileAndMessage) {
  const MessageCase cases[] = {
      {20, "NUT:CODIGO", "", "1", "Range Error", "The value of NUT:CODIGO must be higher than 1."},
      {17, "ING:TIPO", "", "'1','2','3','4','5','6'", "Value Error",
       "The value of ING:TIPO must be in the list : '1','2','3','4','5','6'."},
      {33, "", "COMPLEJOS", "", "Referential Integrity Delete Error",
       "This record is referenced from the file COMPLEJOS. This record cannot be deleted while "
       "these references exist."},
      {15, "", "NUTRIENTES", "NUT:KNOMBRE", "Duplicate Key Error",
       "This record would repeat a value of the key NUT:KNOMBRE in NUTRIENTES. The record was "
       "not saved."},
      {1, "", "FORMULAS", "Access Denied (5)", "Record Retrieval Error",
       "A record of FORMULAS could not be read. Error: Access Denied (5)."},
      {35, "", "COMPLEJOS", "no number left.", "Auto Increment Error",
       "A new record of COMPLEJOS could not be numbered: no number left."},
      // A message text is not searched for placeholders again.
      {20, "A", "", "%Field", "Range Error", "The value of A must be higher than %Field."},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.text);
    sink->clear();
    errors.setField(c.field);
    errors.setFile(c.file);
    // Every template here reports at the notify level and records its id as the thread's last id.
    EXPECT_EQ(errors.throwMessage(c.id, c.message), classlib::kLevelNotify);
    const auto shown = sink->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, c.id);
    EXPECT_EQ(shown[0].caption, c.caption);
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_FALSE(shown[0].question);
    EXPECT_EQ(errors.status().lastId, c.id);
  }
}

TEST_F(ErrorClassTest, ProcedureNamesPushAndPop) {
  EXPECT_EQ(errors.procedureName(), "");
  errors.setProcedureName("Main");
  errors.setProcedureName("Excel");
  errors.throwMessage(20, "1");
  EXPECT_EQ(sink->messages().back().procedure, "Excel");
  // The no-argument call pops one name, so "Main" shows again.
  errors.setProcedureName();
  EXPECT_EQ(errors.procedureName(), "Main");
  errors.setProcedureName();
  errors.setProcedureName();  // one pop too many does no harm
  EXPECT_EQ(errors.procedureName(), "");
}

// One queued true answers the first question. With the queue empty, the second question gets No.
TEST_F(ErrorClassTest, QuestionsTakeQueuedAnswersThenNo) {
  sink->answerNext(true);
  EXPECT_TRUE(errors.askMessage(35, "Try again?"));
  EXPECT_FALSE(errors.askMessage(35, "Try again?"));
  const auto shown = sink->messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].question);
  EXPECT_TRUE(shown[0].answer);
  EXPECT_FALSE(shown[1].answer);
}

TEST_F(ErrorClassTest, FieldFileAndProceduresArePerThread) {
  errors.setField("NUT:CODIGO");
  errors.setProcedureName("Main");
  std::string otherField = "unset", otherProcedure = "unset";
  int otherNumber = 0;
  // A new thread sees an empty field and procedure stack and gets a number other than 1, while the
  // first thread keeps its own values.
  std::thread([&] {
    otherField = errors.status().field;
    otherProcedure = errors.procedureName();
    otherNumber = classlib::threadNumber();
  }).join();
  EXPECT_EQ(otherField, "");
  EXPECT_EQ(otherProcedure, "");
  EXPECT_GT(otherNumber, 1);
  EXPECT_EQ(classlib::threadNumber(), 1);
  EXPECT_EQ(errors.status().field, "NUT:CODIGO");
}

TEST(TerminalSink, WritesCaptionAndTextAndAnswersNoWithoutTerminal) {
  ErrorClass errors;  // the terminal is the default sink
  errors.setProcedureName("Main");
  // The field goes in through text::ansi, and the stderr text is expected with the Ó as written
  // here.
  errors.setField(text::ansi("NUT:CÓDIGO"));
  testing::internal::CaptureStderr();
  errors.throwMessage(20, "1");
  // Asking only when stdin is not a terminal keeps the test from waiting for input. In that case
  // the terminal sink answers No and says so.
  const bool answer = isatty(STDIN_FILENO) ? false : errors.askMessage(35, "Try again?");
  const std::string out = testing::internal::GetCapturedStderr();
  // Popping "Main" leaves the stack empty for later tests on this thread.
  errors.setProcedureName();
  EXPECT_NE(out.find("Range Error (Main): The value of NUT:CÓDIGO must be higher than 1."),
            std::string::npos);
  if (!isatty(STDIN_FILENO)) {
    EXPECT_FALSE(answer);
    EXPECT_NE(out.find("taken as No"), std::string::npos);
  }
}

}  // namespace
