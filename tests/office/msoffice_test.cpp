/*
 * Tests the shared MSOFFICECLASS base against the test server. SheetLike and DocLike supply the
 * creation name and override the alignment and font-colour operations. The fixture registers the
 * test server and takes the runtime thread lock, as the program's own thread does; started() runs
 * INIT and clears the transcript. Tests compare the described calls, answers included, and inspect
 * the test server's model for effects. These cover padding and cutting to 255 characters, "no
 * interface" turned into "0", the WITH prefix, SETFORMAT dispatch through the overrides, and
 * releasing the lock only around each call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "office/msoffice.h"
#include "platform/ole/testing/test_server.h"
#include "platform/ole/thread_lock.h"
#include "platform/text/cp1252.h"

namespace office {
namespace {

using ole::testing::kTestProgId;

// Stand-ins for the two derived classes: both start the test server; the word-processor-like
// one also overrides SETFONTCOLOR, as only one of the real ones does.
class SheetLike : public MSOFFICECLASS {
 public:
  // Setting the creation name before the base START makes the Create call name the test server.
  void START() override {
    container().setCreate(kTestProgId);
    MSOFFICECLASS::START();
  }
  std::int32_t GETALIGNMENT() override { return readNumber("Selection.HorizontalAlignment"); }
  void SETALIGNMENT(std::uint8_t a) override {
    SETPROPERTY("Selection.HorizontalAlignment", std::to_string(a));
  }
  using MSOFFICECLASS::container;
};

class DocLike : public SheetLike {
 public:
  // Only DocLike sends a font colour; SheetLike keeps the base SETFONTCOLOR, which the tests show
  // sends nothing.
  void SETFONTCOLOR(std::int32_t color) override {
    SETPROPERTY("Selection.Font.ColorIndex", std::to_string(color));
  }
};

class OfficeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ole::testing::registerTestServer();
    // The program's thread holds the runtime's lock while it runs.
    ole::lockThread();
  }
  void TearDown() override {
    ole::unlockThread();
    ole::releaseControls(&window);
    ole::shutdownServers();
  }
  // Each call is described together with its answer, for example "read Application.Version ->
  // 16.0".
  std::vector<std::string> calls(const MSOFFICECLASS& o) const {
    return ole::describe(ole::oleControl(o.WINDOW, o.CONTROL).transcript());
  }
  // Starts the server without activating it and makes it visible, then clears the transcript so
  // each case sees only its own calls.
  void started(SheetLike& o) {
    o.INIT(&window, 2, 1, 0, 1);
    ole::oleControl(&window, 2).clearTranscript();
  }
  // Expected text results are padded to 255, the width of every GETPROPERTY result.
  static std::string padded(std::string_view s) { return text::fixed(s, 255); }

  int window = 0;
};

TEST_F(OfficeTest, InitOnAFreshControlStartsTheServer) {
  SheetLike o;
  o.INIT(&window, 2, 1, 1, 1);
  EXPECT_EQ(calls(o), (std::vector<std::string>{
                          "read Application.Version -> No ole automation interface",
                          "Create := Test.Application [locked]",
                          "Language := 1033 [locked]",
                          "read Application.Activate -> ",
                          "write Visible := 1",
                      }));
  // INIT returns with the thread lock still held.
  EXPECT_TRUE(ole::threadLockHeld());
  EXPECT_EQ(o.WINDOW, &window);
  EXPECT_EQ(o.CONTROL, 2);
  // The test server's model records what the server saw: here, one activation and visibility
  // switched on.
  auto model = ole::testing::latestTestModel();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->visible);
  EXPECT_EQ(model->activations, 1);
  EXPECT_EQ(o.ISRUNNING(), 1);
  EXPECT_EQ(o.GETVERSION(), 16);
}

TEST_F(OfficeTest, InitOnARunningServerDoesNotStartAgain) {
  SheetLike o;
  started(o);
  // The version read now answers 16.0, so INIT skips Create and Language. With activate 0 there is
  // no Activate, and only Visible is written.
  o.INIT(&window, 2, 1, 0, 0);
  EXPECT_EQ(calls(o),
            (std::vector<std::string>{"read Application.Version -> 16.0", "write Visible := 0"}));
}

TEST_F(OfficeTest, InitWithoutStartLeavesEverythingWithoutEffect) {
  SheetLike o;
  // With start 0 nothing is created. Activate is still read and answered "no interface", and
  // Visible is still written.
  o.INIT(&window, 2, 0, 1, 1);
  EXPECT_EQ(calls(o), (std::vector<std::string>{
                          "read Application.Activate -> No ole automation interface",
                          "write Visible := 1",
                      }));
  const std::function<std::int32_t()> getters[] = {
      [&] { return o.GETBOLD(); },
      [&] { return o.GETITALIC(); },
      [&] { return o.GETUNDERLINE(); },
      [&] { return o.GETFONTSIZE(); },
      [&] { return o.GETFONTCOLOR(); },
      [&] { return o.GETDISPLAYALERTS(); },
      [&] { return o.GETVISIBLE(); },
      [&] { return std::int32_t{o.GETVERSION()}; },
      [&] { return std::int32_t{o.ISRUNNING()}; },
      [&] { return o.GETALIGNMENT(); },
  };
  // Every numeric getter, including the overridden GETALIGNMENT, yields 0 when there is no server.
  for (const auto& get : getters) EXPECT_EQ(get(), 0);
  // Text reads yield "0" padded, not the "no interface" text.
  EXPECT_EQ(o.GETPROPERTY("Application.Version"), padded("0"));
  EXPECT_EQ(o.GETFONT(), padded("0"));
  // No model exists, so no server was ever created.
  EXPECT_EQ(ole::testing::latestTestModel(), nullptr);
}

TEST_F(OfficeTest, GetPropertyPadsCutsAndTurnsNoInterfaceIntoZero) {
  SheetLike o;
  started(o);
  auto model = ole::testing::latestTestModel();
  struct Case {
    std::string answer;
    std::string result;
  };
  const std::string longAnswer = std::string(250, 'x') + "abcdefghij";
  // The exact phrase, in capitals or in lower case and even with trailing blanks, becomes "0". A
  // leading blank or an extra letter keeps the answer as it is. A 260-character answer is cut to
  // its first 255.
  const Case cases[] = {
      {"NO OLE AUTOMATION INTERFACE   ", padded("0")},
      {"no ole automation interface", padded("0")},
      {" No ole automation interface", padded(" No ole automation interface")},
      {"No ole automation interfaces", padded("No ole automation interfaces")},
      {"16.0", padded("16.0")},
      {"", padded("")},
      {longAnswer, longAnswer.substr(0, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    model->answer = c.answer;
    const std::string result = o.GETPROPERTY("Answer");
    EXPECT_EQ(result.size(), 255u);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(OfficeTest, RefusedVersionReadsAsZero) {
  SheetLike o;
  started(o);
  // Without a version the server refuses the read. The text result is the padded failure text, the
  // numeric getter treats it as 0, and ISRUNNING reports 0 too.
  ole::testing::latestTestModel()->version.reset();
  EXPECT_EQ(o.GETPROPERTY("Application.Version"), padded("GetPropertyFailed"));
  EXPECT_EQ(o.GETVERSION(), 0);
  EXPECT_EQ(o.ISRUNNING(), 0);
}

TEST_F(OfficeTest, NumericGettersReadTheAnswerAsANumber) {
  SheetLike o;
  started(o);
  auto model = ole::testing::latestTestModel();
  model->bold = true;
  model->size = 12.75;
  model->colorIndex = -4105;
  model->version = "-4108";
  // True reads as -1, and 12.75 is cut to 12 rather than rounded to 13. The version text "-4108"
  // reads as the number -4108.
  EXPECT_EQ(o.GETBOLD(), -1);
  EXPECT_EQ(o.GETITALIC(), 0);
  EXPECT_EQ(o.GETFONTSIZE(), 12);
  EXPECT_EQ(o.GETFONTCOLOR(), -4105);
  EXPECT_EQ(o.GETVISIBLE(), -1);
  EXPECT_EQ(o.GETDISPLAYALERTS(), -1);
  EXPECT_EQ(o.GETVERSION(), -4108);
  EXPECT_EQ(o.GETFONT(), padded("Arial"));
}

TEST_F(OfficeTest, EachOperationSendsItsText) {
  struct Case {
    const char* name;
    std::function<void(SheetLike&)> run;
    std::vector<std::string> sent;
  };
  // SETREPORTEXCEPTION(3) sends 1. QUIT reads Quit and then deactivates the control under the
  // lock. RUNMACRO's read is refused.
  const Case cases[] = {
      {"ACTIVATE", [](SheetLike& o) { o.ACTIVATE(); }, {"read Application.Activate -> "}},
      {"COPY", [](SheetLike& o) { o.COPY(); }, {"read Selection.Copy -> "}},
      {"CUT", [](SheetLike& o) { o.CUT(); }, {"read Selection.Cut -> "}},
      {"PASTE", [](SheetLike& o) { o.PASTE(); }, {"read Selection.Paste -> "}},
      {"MAXIMIZE", [](SheetLike& o) { o.MAXIMIZE(); }, {"write Application.WindowState := 1"}},
      {"MINIMIZE", [](SheetLike& o) { o.MINIMIZE(); }, {"write Application.WindowState := 2"}},
      {"SETBOLD(2)", [](SheetLike& o) { o.SETBOLD(2); }, {"write Selection.Font.Bold := 1"}},
      {"SETBOLD(0)", [](SheetLike& o) { o.SETBOLD(0); }, {"write Selection.Font.Bold := 0"}},
      {"SETITALIC", [](SheetLike& o) { o.SETITALIC(255); }, {"write Selection.Font.Italic := 1"}},
      {"SETUNDERLINE",
       [](SheetLike& o) { o.SETUNDERLINE(0); },
       {"write Selection.Font.Underline := 0"}},
      {"SETVISIBLE", [](SheetLike& o) { o.SETVISIBLE(7); }, {"write Visible := 1"}},
      {"SETDISPLAYALERTS",
       [](SheetLike& o) { o.SETDISPLAYALERTS(0); },
       {"write DisplayAlerts := 0"}},
      {"SETSCREENUPDATING",
       [](SheetLike& o) { o.SETSCREENUPDATING(1); },
       {"write ScreenUpdating := 1"}},
      {"SETFONTSIZE(0)",
       [](SheetLike& o) { o.SETFONTSIZE(0); },
       {"write Selection.Font.Size := 0"}},
      {"SETFONTSIZE(-12)",
       [](SheetLike& o) { o.SETFONTSIZE(-12); },
       {"write Selection.Font.Size := -12"}},
      {"SETFONT",
       [](SheetLike& o) { o.SETFONT("Courier New   "); },
       {"write Selection.Font.Name := Courier New   "}},
      {"SETFONTCOLOR on the sheet-like class", [](SheetLike& o) { o.SETFONTCOLOR(255); }, {}},
      {"SETPROPERTY",
       [](SheetLike& o) { o.SETPROPERTY("Selection.Font.Name", "Arial"); },
       {"write Selection.Font.Name := Arial"}},
      {"SENDCOMMAND",
       [](SheetLike& o) { o.SENDCOMMAND("Items(2).Name"); },
       {"read Items(2).Name -> Item 2"}},
      {"SETREPORTEXCEPTION",
       [](SheetLike& o) { o.SETREPORTEXCEPTION(3); },
       {"ReportException := 1 [locked]"}},
      {"QUIT", [](SheetLike& o) { o.QUIT(); }, {"read Quit -> ", "Deactivate [locked]"}},
      {"RUNMACRO",
       [](SheetLike& o) { o.RUNMACRO("Auto_Open"); },
       {"read Application.Run(Auto_Open) -> GetPropertyFailed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh object and control, so a QUIT in one case cannot affect the next.
    SheetLike o;
    started(o);
    c.run(o);
    EXPECT_EQ(calls(o), c.sent);
    // Every operation returns with the lock held again.
    EXPECT_TRUE(ole::threadLockHeld());
    // Releasing the control lets the next case's INIT start a new server.
    ole::releaseControls(&window);
  }
  // The latest model is the one RUNMACRO used; its refused Application.Run ran no macro.
  EXPECT_EQ(ole::testing::latestTestModel()->macroRuns, 0);
}

TEST_F(OfficeTest, QuitLeavesTheControlWithoutAServer) {
  SheetLike o;
  started(o);
  o.QUIT();
  EXPECT_EQ(ole::testing::latestTestModel()->quits, 1);
  // ISRUNNING reports 0 once the control has been deactivated by QUIT.
  EXPECT_EQ(o.ISRUNNING(), 0);
}

TEST_F(OfficeTest, WithPrefixesEveryTextUntilEndWith) {
  SheetLike o;
  started(o);
  // The prefix is cut to 255 characters, and trailing blanks are removed before it is stored.
  o.WITH(std::string(300, 'w'));
  EXPECT_EQ(o.SWITH, std::string(255, 'w'));
  o.WITH("Selection   ");
  EXPECT_EQ(o.SWITH, "Selection");
  // The prefix goes in front of every text, even one already starting with Selection, giving
  // "SelectionSelection.Font.Bold".
  o.SETBOLD(1);
  // A text starting with "." joins the prefix to form "Selection.Font.Size".
  o.GETPROPERTY(".Font.Size");
  // ENDWITH empties the prefix, so later texts are sent as given.
  o.ENDWITH();
  EXPECT_EQ(o.SWITH, "");
  o.SETBOLD(0);
  EXPECT_EQ(calls(o), (std::vector<std::string>{
                          "write SelectionSelection.Font.Bold := 1",
                          "read Selection.Font.Size -> 10",
                          "write Selection.Font.Bold := 0",
                      }));
}

TEST_F(OfficeTest, SetFormatGoesThroughTheDerivedOperations) {
  struct Case {
    const char* name;
    bool docLike;
    const char* font;
    std::uint8_t justification;
    std::vector<std::string> sent;
  };
  // With the arguments (font, 0, 6, 9, 0, justification), the calls go in this order: size 0, bold
  // 9 sent as 1, italic 0, colour 6. A blank font and a zero justification send nothing. Colour
  // reaches the server only through DocLike's override, and a font's trailing blank is kept.
  const Case cases[] = {
      {"blank font, no justification, sheet",
       false,
       "    ",
       0,
       {"write Selection.Font.Size := 0", "write Selection.Font.Bold := 1",
        "write Selection.Font.Italic := 0"}},
      {"blank font, no justification, document",
       true,
       "",
       0,
       {"write Selection.Font.Size := 0", "write Selection.Font.Bold := 1",
        "write Selection.Font.Italic := 0", "write Selection.Font.ColorIndex := 6"}},
      {"font and justification, document",
       true,
       "Arial ",
       3,
       {"write Selection.Font.Name := Arial ", "write Selection.Font.Size := 0",
        "write Selection.Font.Bold := 1", "write Selection.Font.Italic := 0",
        "write Selection.Font.ColorIndex := 6", "write Selection.HorizontalAlignment := 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SheetLike sheet;
    DocLike doc;
    SheetLike& o = c.docLike ? doc : sheet;
    started(o);
    // Calling through a base reference checks that SETFORMAT reaches the overridden SETFONTCOLOR
    // and SETALIGNMENT.
    MSOFFICECLASS& base = o;
    base.SETFORMAT(c.font, 0, 6, 9, 0, c.justification);
    EXPECT_EQ(calls(o), c.sent);
    ole::releaseControls(&window);
  }
}

TEST_F(OfficeTest, PrimitivesLetGoOfTheLockOnlyForTheCall) {
  SheetLike o;
  started(o);
  // A second lock raises the hold count to two, and each primitive must restore both holds after
  // its call.
  ole::lockThread();  // held twice now
  o.SETPROPERTY("Visible", "0");
  o.SENDCOMMAND("Application.Activate");
  EXPECT_EQ(calls(o),
            (std::vector<std::string>{"write Visible := 0", "read Application.Activate -> "}));
  EXPECT_TRUE(ole::threadLockHeld());
  ole::unlockThread();
  // After one unlock the lock is still held, so the primitives gave back both holds rather than
  // dropping one.
  EXPECT_TRUE(ole::threadLockHeld());
}

}  // namespace
}  // namespace office
