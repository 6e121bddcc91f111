/*
 * Drives OleControl against the registered test server: the fixture binds a control through
 * setCreate and keeps the TestModel behind it. The tests cover reads answered as text, malformed
 * or refused expressions answered with kGetFailed, silent writes, refusal of Run, stderr reports
 * under ReportException, object handles and the transcript of calls. The registry tests check that
 * oleControl gives one stable control per window and number, and that releaseControls drops a
 * window's controls, seen also from another thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/ole/container.h"
#include "platform/ole/testing/test_server.h"
#include "platform/ole/thread_lock.h"

namespace ole {
namespace {

using testing::latestTestModel;
using testing::registerTestServer;

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is registered before setCreate so its prog id resolves. The model is read right
    // after, so it belongs to the server just made. Clearing the transcript keeps the Create call
    // out of later transcript checks.
    registerTestServer();
    control.setCreate(testing::kTestProgId);
    model = latestTestModel();
    ASSERT_NE(model, nullptr);
    control.clearTranscript();
  }
  // Shuts the started servers down so none outlives the test.
  void TearDown() override { shutdownServers(); }

  OleControl control;
  // Tests reset this model between cases or read macroRuns to prove that no macro ran.
  std::shared_ptr<testing::TestModel> model;
};

struct ReadCase {
  const char* expression;
  const char* answer;
};

TEST_F(ContainerTest, ReadsAnswerTheResultAsText) {
  // Names match without regard to case, and blanks around dots are allowed. Echo answers each
  // argument tagged by kind (s text, i integer, d decimal, b boolean, o object type, - omitted),
  // joined by '|'. A doubled quote inside text makes one quote. 99999999999999999999 exceeds
  // 64-bit integers, so it becomes a decimal printed as 100000000000000000000. Font.Size reads
  // "10" but tags as d, so it is held as a decimal. In nested Echo, Echo(1) answers "i:1", the
  // next one tags that text "s:i:1", and so on.
  const ReadCase cases[] = {
      {"Application.Version", "16.0"},
      {"version", "16.0"},
      {"  APPLICATION . version  ", "16.0"},
      {"Visible", "0"},
      {"Application.Selection.Font.Bold", "0"},
      {"Selection.Font.Size", "10"},
      {"Selection.Font.Name", "Arial"},
      {"Nothing", ""},
      {"Echo()", ""},
      {"Echo(,,3,,,,,)", "-|-|i:3|-|-|-|-|-"},
      {"Echo( \"a\"\"b\" , True, false, -4108, +2, 1.5, -0.25, .5)",
       "s:a\"b|b:True|b:False|i:-4108|i:2|d:1.5|d:-0.25|d:0.5"},
      {"Echo(\"one\rtwo\", \"\", \"Prod.(Tn.)\")", "s:one\rtwo|s:|s:Prod.(Tn.)"},
      {"Echo(\"x\", 0, False, , , \"\", \"SELECT * FROM t\", \"\")",
       "s:x|i:0|b:False|-|-|s:|s:SELECT * FROM t|s:"},
      {"Echo(Items(2), Selection.Font.Size, Application.Version)", "o:Item|d:10|s:16.0"},
      {"Echo(99999999999999999999)", "d:100000000000000000000"},
      {"Items(3).Name", "Item 3"},
      {"Echo(Echo(Echo(1)))", "s:s:i:1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(control.getProperty(c.expression), c.answer);
  }
  // Reads never run a macro, even when an expression names Run somewhere.
  EXPECT_EQ(model->macroRuns, 0);
}

TEST_F(ContainerTest, MalformedOrRefusedReadsFail) {
  std::string nested = "1";
  // Forty nested Echo calls must be refused, while three levels are accepted, so a nesting limit
  // lies between those depths.
  for (int i = 0; i < 40; ++i) nested = "Echo(" + nested + ")";
  // Covers empty and blank text, stray dots and parentheses, bad numbers (1e999 overflows), a bare
  // number, unknown names, a member of a non-object, Items(0), a handle with an unknown type or
  // without a number, every spelling of Run, and calling Application.
  const std::string cases[] = {
      "",
      "   ",
      "Version.",
      ".Version",
      "Version..Name",
      "Echo(",
      "Echo(1",
      "Echo(\"abc)",
      "Echo(1 2)",
      "Echo(1.2.3)",
      "Echo(-)",
      "Echo(#3)",
      "Echo(1e999)",
      "Version)",
      "Items(1)(2)",
      "123",
      "Unknown",
      "Selection.Font.Bold.Name",
      "Items(0)",
      "Nope#5.Name",
      "Item#",
      "Run(\"Macro1\")",
      "Application.Run(Macro1)",
      "application.RUN",
      "Echo(Run(1))",
      "Application(1)",
      nested,
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(control.getProperty(c), kGetFailed);
  }
  EXPECT_EQ(model->macroRuns, 0);
}

TEST_F(ContainerTest, WritesSetPropertiesSilently) {
  struct Case {
    const char* expression;
    const char* value;
    const char* readBack;
    const char* answer;
  };
  // Each case resets the model first, so a refused write shows as the untouched default on
  // read-back (Bold 0, Size 10). Booleans written as "1" read back as -1. Text is stored as given,
  // trailing blanks and quotes included.
  const Case cases[] = {
      {"Visible", "1", "Visible", "-1"},
      {"Application.Visible", "0", "Visible", "0"},
      {"Selection.Font.Bold", "1", "Selection.Font.Bold", "-1"},
      {"selection.font.SIZE", "12", "Selection.Font.Size", "12"},
      {"Selection.Font.Name", "Times New Roman  ", "Selection.Font.Name", "Times New Roman  "},
      {"Application.WindowState", "2", "WindowState", "2"},
      {"Items(2).Name", "x\"y", "Items(2).Name", "x\"y"},
      {"Selection.Font.Nope", "1", "Selection.Font.Bold", "0"},
      {"Selection.Font.(", "1", "Selection.Font.Size", "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    *model = testing::TestModel{};
    // setProperty answers nothing, so only the read-back shows whether the write took.
    control.setProperty(c.expression, c.value);
    EXPECT_EQ(control.getProperty(c.readBack), c.answer);
  }
}

TEST_F(ContainerTest, RunIsRefusedForReadsAndWrites) {
  // The answers to these three calls are not checked; only macroRuns at the end is.
  control.getProperty("Application.Run(\"Auto_Open\")");
  control.getProperty("Run(Macro)");
  control.setProperty("Application.Run", "Macro");
  // Reading Application gives a handle. Run through that handle is still refused, while the handle
  // passed as an argument answers its type.
  const std::string app = control.getProperty("Application");
  EXPECT_EQ(app, "Application#1");
  EXPECT_EQ(control.getProperty(app + ".Run(\"Macro\")"), kGetFailed);
  EXPECT_EQ(control.getProperty("Echo(" + app + ")"), "o:Application");
  EXPECT_EQ(model->macroRuns, 0);
}

// With ReportException on, every call the control could not carry out is told on stderr with
// its text and the reason; off, failures stay silent. Calls that succeed are never told.
TEST_F(ContainerTest, ReportExceptionTellsEachFailedCallWithItsReason) {
  // Six of these eight calls fail: the unknown member, the bad parse, both writes, Run, and a
  // member of a non-object. The last two succeed, so they must never be told.
  const auto calls = [&] {
    control.getProperty("Selection.Font.Nope");
    control.getProperty("Echo(1");
    control.setProperty("Selection.Font.Nope", "1");
    control.setProperty("Selection.(", "1");
    control.getProperty("Run(\"Macro1\")");
    control.getProperty("Version.Name");
    control.getProperty("Version");
    control.setProperty("Visible", "1");
  };
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    // Off runs first, then on; stderr is captured afresh each round.
    control.setReportException(on);
    ::testing::internal::CaptureStderr();
    calls();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, on ? "OLE exception: Selection.Font.Nope: the server refused NOPE\n"
                         "OLE exception: Echo(1: not an expression of the object model\n"
                         "OLE exception: Selection.Font.Nope := \"1\": the server refused NOPE\n"
                         "OLE exception: Selection.( := \"1\": not an expression of the object "
                         "model\n"
                         "OLE exception: Run(\"Macro1\"): no macro runs here\n"
                         "OLE exception: Version.Name: the server refused VERSION (not an "
                         "object)\n"
                       : "");
  }
  // ReportException is still on from the last round, so the two calls without a bound object are
  // told.
  control.deactivate();
  ::testing::internal::CaptureStderr();
  control.getProperty("Version");
  control.setProperty("Visible", "0");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "OLE exception: Version: no automation object is bound\n"
            "OLE exception: Visible := \"0\": no automation object is bound\n");
  EXPECT_EQ(model->macroRuns, 0);
}

TEST_F(ContainerTest, ObjectResultsBecomeHandlesUsableLater) {
  // Handles are numbered per control in order of creation: Items(4) gets #1, the same object asked
  // again reuses #1, and Selection then gets #2. Handles match without regard to case.
  const std::string item = control.getProperty("Items(4)");
  EXPECT_EQ(item, "Item#1");
  EXPECT_EQ(control.getProperty("Items(4)"), item);
  EXPECT_EQ(control.getProperty("Selection"), "Selection#2");
  EXPECT_EQ(control.getProperty(item + ".Name"), "Item 4");
  EXPECT_EQ(control.getProperty("item#1.name"), "Item 4");
  EXPECT_EQ(control.getProperty("Echo(" + item + ")"), "o:Item");
  // A write through the handle reaches the same object that Items(4) names.
  control.setProperty(item + ".Name", "renamed");
  EXPECT_EQ(control.getProperty("Items(4).Name"), "renamed");
  EXPECT_EQ(control.getProperty("Selection#2.Font.Size"), "10");
  control.deactivate();
  control.setCreate(testing::kTestProgId);
  // A new binding after deactivate does not know the old handles.
  EXPECT_EQ(control.getProperty(item + ".Name"), kGetFailed);
}

TEST_F(ContainerTest, WithoutAnObjectReadsAnswerNoInterface) {
  OleControl fresh;
  EXPECT_FALSE(fresh.hasObject());
  // With no object bound, a read answers kNoInterface rather than kGetFailed.
  EXPECT_EQ(fresh.getProperty("Application.Version"), kNoInterface);
  fresh.setProperty("Visible", "1");
  fresh.setCreate("No.Such.Server");
  EXPECT_FALSE(fresh.hasObject());
  EXPECT_EQ(fresh.getProperty("Version"), kNoInterface);
  // Trailing blanks and case in the prog id are ignored. An unknown prog id leaves the control
  // unbound.
  fresh.setCreate("test.APPLICATION   ");
  EXPECT_TRUE(fresh.hasObject());
  EXPECT_EQ(fresh.getProperty("Version"), "16.0");
  fresh.deactivate();
  EXPECT_EQ(fresh.getProperty("Version"), kNoInterface);
  // Create and Deactivate are marked as made under the lock. Writes record no answer.
  EXPECT_EQ(describe(fresh.transcript()),
            (std::vector<std::string>{
                "read Application.Version -> No ole automation interface",
                "write Visible := 1",
                "Create := No.Such.Server [locked]",
                "read Version -> No ole automation interface",
                "Create := test.APPLICATION [locked]",
                "read Version -> 16.0",
                "Deactivate [locked]",
                "read Version -> No ole automation interface",
            }));
}

TEST_F(ContainerTest, TranscriptRecordsKindsValuesAndTheLock) {
  control.setLanguage(1033);
  control.setReportException(false);
  control.getProperty("Version");
  {
    ThreadLockGuard held;
    control.setProperty("Visible", "1");
  }
  EXPECT_EQ(control.language(), 1033);
  EXPECT_FALSE(control.reportException());
  EXPECT_FALSE(threadLockHeld());
  // The fifth field records whether the thread lock was held. Language and ReportException show it
  // held although the test holds none at that point. The read made outside the guard shows it
  // free, and the write inside the guard shows it held.
  const std::vector<Call> expected = {
      {CallKind::Language, "", "1033", "", true},
      {CallKind::ReportException, "", "0", "", true},
      {CallKind::Read, "Version", "", "16.0", false},
      {CallKind::Write, "Visible", "1", "", true},
  };
  EXPECT_EQ(control.transcript(), expected);
}

TEST(ControlRegistryTest, ControlsAreFoundByWindowAndNumber) {
  int windowA = 0, windowB = 0;
  OleControl& a2 = oleControl(&windowA, 2);
  EXPECT_EQ(&oleControl(&windowA, 2), &a2);
  EXPECT_NE(&oleControl(&windowA, 3), &a2);
  EXPECT_NE(&oleControl(&windowB, 2), &a2);
  a2.setLanguage(1033);
  EXPECT_EQ(&oleControl(&windowA, 2), &a2);
  releaseControls(&windowA);
  // After a release, the lookup makes a fresh control, whose language starts at 0.
  EXPECT_EQ(oleControl(&windowA, 2).language(), 0);
  // Releasing a window again and releasing the other window clear the controls these lookups
  // created.
  releaseControls(&windowA);
  releaseControls(&windowB);
}

// Each control carries a language of its own as its mark: a control answered for another
// window or number, or one that went with its window (whose place a new control may take at
// the same address), shows by its mark.
TEST(ControlRegistryTest, ALookupNeverAnswersAnotherKeysOrAReleasedControl) {
  int windowA = 0, windowB = 0;
  struct Key {
    WindowHandle window;
    std::int32_t number;
    std::int32_t mark;
  };
  // Each key differs from the one before it only by window or only by number, and each carries its
  // own mark.
  const Key keys[] = {{&windowA, 2, 1}, {&windowB, 2, 2}, {&windowA, 3, 3}};
  for (const Key& k : keys) oleControl(k.window, k.number).setLanguage(k.mark);
  // Each key asked twice running (the second answered by the control found last) and the keys
  // in turn (each one differing from the last by the window or by the number).
  for (int round = 0; round < 2; ++round) {
    for (const Key& k : keys) {
      EXPECT_EQ(oleControl(k.window, k.number).language(), k.mark);
      EXPECT_EQ(oleControl(k.window, k.number).language(), k.mark);
    }
  }
  ASSERT_EQ(oleControl(&windowA, 3).language(), 3);
  releaseControls(&windowA);
  // The lookups here re-create (A,3) and (A,2) as fresh controls, so windowA is released again
  // below.
  EXPECT_EQ(oleControl(&windowA, 3).language(), 0) << "the control found last was released";
  EXPECT_EQ(oleControl(&windowA, 2).language(), 0);
  EXPECT_EQ(oleControl(&windowB, 2).language(), 2) << "another window's control went too";
  ASSERT_EQ(oleControl(&windowB, 2).language(), 2);
  releaseControls(&windowA);
  EXPECT_EQ(oleControl(&windowB, 2).language(), 2) << "releasing one window lost another's";
  releaseControls(&windowB);
  EXPECT_EQ(oleControl(&windowB, 2).language(), 0);
  // Drops the fresh (B,2) made by the lookup just above.
  releaseControls(&windowB);
}

// A thread that found a control keeps it from call to call; the window closing on another
// thread still makes it look again.
TEST(ControlRegistryTest, AControlReleasedOnAnotherThreadIsNotAnsweredAgain) {
  int window = 0;
  oleControl(&window, 2).setLanguage(1033);
  // The promises order the steps: the thread looks once, the main thread releases, and then the
  // thread looks again.
  std::promise<void> found, released;
  std::int32_t before = -1, after = -1;
  std::thread user([&] {
    before = oleControl(&window, 2).language();
    found.set_value();
    released.get_future().wait();
    after = oleControl(&window, 2).language();
  });
  found.get_future().wait();
  releaseControls(&window);
  released.set_value();
  user.join();
  EXPECT_EQ(before, 1033);
  // The thread's second lookup gets a fresh control, not the one it found before the release.
  EXPECT_EQ(after, 0);
  releaseControls(&window);
}

}  // namespace
}  // namespace ole
