/*
 * Tests that drive MSWORDCLASS through the fixture's word-processor server and check two things:
 * the automation calls it records and the document they produce. QUOTEOT's quote doubling and
 * 255-character cut are tested on their own. The other tests start a fresh class per case and
 * clear the transcript, so only the calls under test are compared. Colour tests pick the server's
 * version answer to reach both colour paths. Each case releases the controls and shuts the servers
 * down, so the next case starts from a fresh server.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "office/msword.h"
#include "platform/doc/docx_parts.h"
#include "platform/doc/word_server.h"
#include "platform/ole/container.h"
#include "platform/ole/thread_lock.h"
#include "tests/office/word_fixture.h"

namespace office {
namespace {

TEST(QuoteOt, DoublesQuotesWithinTwoHundredFiftyFiveCharacters) {
  // These lengths sit just below the 255 limit, so a doubled quote lands on either side of the
  // cut.
  const std::string x253(253, 'x'), x254(254, 'x'), x255(255, 'x');
  struct Case {
    const char* name;
    std::string in, out;
  };
  // Quotes are doubled first and the result is cut to 255. For x253 plus a quote and "y", doubling
  // gives 256 characters, so the cut drops the "y". For x254 plus a quote, doubling gives 256, and
  // the cut keeps only one quote.
  const Case cases[] = {
      {"empty", "", ""},
      {"no quotes, trailing blanks kept", "abc  ", "abc  "},
      {"one quote between letters", "a\"b", "a\"\"b"},
      {"two quotes", "\"\"", "\"\"\"\""},
      {"quotes at both ends", "\"x\"", "\"\"x\"\""},
      {"longer text cut", std::string(300, 'x'), x255},
      {"quote at 255 leaves one quote", x254 + "\"", x254 + "\""},
      {"quote at 254 cuts the last character", x253 + "\"y", x253 + "\"\""},
      {"quote past 255 is gone", x255 + "\"", x255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QUOTEOT(c.in), c.out);
  }
}

// No control exists yet, so the first version read fails with no automation interface. INIT then
// creates the application and sets the language under the thread lock. After that it activates the
// application and makes it visible.
TEST_F(WordClassTest, InitOnAFreshControlStartsTheWordProcessor) {
  MSWORDCLASS w;
  w.INIT(&window_, 2, 1, 1, 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "read Application.Version -> No ole automation interface",
                         "Create := Word.Application [locked]",
                         "Language := 1033 [locked]",
                         "read Application.Activate -> ",
                         "write Visible := 1",
                     }));
  ASSERT_NE(server_, nullptr);
  EXPECT_TRUE(server_->session().visible);
  EXPECT_EQ(w.ISRUNNING(), 1);
}

TEST_F(WordClassTest, EachOperationSendsItsText) {
  struct Case {
    const char* name;
    std::function<void(MSWORDCLASS&)> run;
    std::vector<std::string> sent;
  };
  // Each case lists only the calls its operation sends, because start() has already cleared the
  // CREATEDOC and INIT calls.
  const Case cases[] = {
      {"CREATEDOC", [](MSWORDCLASS& w) { w.CREATEDOC(); }, {"read Documents.Add -> Document#2"}},
      {"PAGESETUP",
       [](MSWORDCLASS& w) { w.PAGESETUP(7, 0); },
       {"write ActiveDocument.PageSetup.PaperSize := 7",
        "write ActiveDocument.PageSetup.Orientation := 0"}},
      {"SETMARGINS",
       [](MSWORDCLASS& w) { w.SETMARGINS(100, 100, 40, 25); },
       {"write ActiveDocument.PageSetup.TopMargin := 100",
        "write ActiveDocument.PageSetup.BottomMargin := 100",
        "write ActiveDocument.PageSetup.LeftMargin := 40",
        "write ActiveDocument.PageSetup.RightMargin := 25"}},
      {"SETDOCUMENTVIEW",
       [](MSWORDCLASS& w) { w.SETDOCUMENTVIEW(3); },
       {"write ActiveWindow.ActivePane.View.Type := 3"}},
      {"SETALIGNMENT",
       [](MSWORDCLASS& w) { w.SETALIGNMENT(2); },
       {"write Selection.ParagraphFormat.Alignment := 2"}},
      {"GETALIGNMENT",
       [](MSWORDCLASS& w) { EXPECT_EQ(w.GETALIGNMENT(), 0); },
       {"read Selection.ParagraphFormat.Alignment -> 0"}},
      {"NEWPAGE", [](MSWORDCLASS& w) { w.NEWPAGE(); }, {"read Selection.InsertBreak(7) -> "}},
      {"SENDTEXT empty",
       [](MSWORDCLASS& w) { w.SENDTEXT(""); },
       {"read Selection.TypeText(\"\") -> "}},
      {"SENDTEXT quoted",
       [](MSWORDCLASS& w) { w.SENDTEXT("a\"b \r"); },
       {"read Selection.TypeText(\"a\"\"b \r\") -> "}},
      {"GOTOP",
       [](MSWORDCLASS& w) {
         // GOTOP returns whatever HomeKey(6) answers. After typing three characters that answer is
         // 3.
         w.SENDTEXT("abc");
         EXPECT_EQ(w.GOTOP(), 3);
       },
       {"read Selection.TypeText(\"abc\") -> ", "read Selection.HomeKey(6) -> 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MSWORDCLASS w;
    start(w);
    c.run(w);
    EXPECT_EQ(calls(), c.sent);
    // The lock taken in SetUp must still be held after every operation.
    EXPECT_TRUE(ole::threadLockHeld());
    // Tearing down inside the loop gives each case its own server, so one case's document cannot
    // leak into the next.
    ole::releaseControls(&window_);
    ole::shutdownServers();
  }
}

TEST_F(WordClassTest, FontColourGoesByVersion) {
  struct Case {
    std::optional<std::string> version;
    std::int32_t color;
    std::string read, write;
  };
  // Version 8.0 maps the colour to a ColorIndex; a colour with no entry becomes index 0. Versions
  // 9.0 and 16.0 write Color as the decimal value, so 0x800000 becomes 8388608. A refused version
  // read falls back to the ColorIndex path.
  const Case cases[] = {
      {"8.0", 0x800000, "8.0", "write Selection.Font.ColorIndex := 9"},
      {"16.0", 0x800000, "16.0", "write Selection.Font.Color := 8388608"},
      {"8.0", 0x123456, "8.0", "write Selection.Font.ColorIndex := 0"},
      {"8.0", 0x000000, "8.0", "write Selection.Font.ColorIndex := 1"},
      {"8.0", 0x0000FF, "8.0", "write Selection.Font.ColorIndex := 6"},
      {"8.0", 0xC0C0C0, "8.0", "write Selection.Font.ColorIndex := 16"},
      {"9.0", 0x0000FF, "9.0", "write Selection.Font.Color := 255"},
      {std::nullopt, 0x0000FF, "GetPropertyFailed", "write Selection.Font.ColorIndex := 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read + " " + std::to_string(c.color));
    MSWORDCLASS w;
    start(w, c.version);
    w.SETFONTCOLOR(c.color);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"read Application.Version -> " + c.read, c.write}));
    ole::releaseControls(&window_);
    ole::shutdownServers();
  }
}

TEST_F(WordClassTest, HeaderAndFooterSetOnlyWhatTheyAreGiven) {
  struct Case {
    const char* name;
    bool header;
    const char* font;
    std::int16_t size;
    std::uint8_t justification;
    std::vector<std::string> sent;
  };
  // A blank font, size 0 and justification 0 skip the Font.Name, Font.Size and Alignment writes.
  // The fifth argument 2 still writes Bold := 1. The version read comes just before the colour
  // write, and 0x000080 is written as 128.
  const Case cases[] = {
      {"header, blank font, size 0, justification 0",
       true,
       "   ",
       0,
       0,
       {"write ActiveWindow.ActivePane.View.SeekView := 9", "write Selection.Font.Bold := 1",
        "write Selection.Font.Italic := 0", "read Application.Version -> 16.0",
        "write Selection.Font.Color := 128", "read Selection.TypeText(\"T \"\"1\"\"\") -> ",
        "write ActiveWindow.ActivePane.View.SeekView := 0"}},
      {"footer, everything given",
       false,
       "Time New Roman",
       9,
       1,
       {"write ActiveWindow.ActivePane.View.SeekView := 10",
        "write Selection.Font.Name := Time New Roman", "write Selection.Font.Size := 9",
        "write Selection.Font.Bold := 1", "write Selection.Font.Italic := 0",
        "read Application.Version -> 16.0", "write Selection.Font.Color := 128",
        "write Selection.ParagraphFormat.Alignment := 1",
        "read Selection.TypeText(\"T \"\"1\"\"\") -> ",
        "write ActiveWindow.ActivePane.View.SeekView := 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MSWORDCLASS w;
    start(w);
    // The view is set first, then the transcript is cleared, so only the header or footer calls
    // are compared.
    w.SETDOCUMENTVIEW(3);
    ole::oleControl(&window_, 2).clearTranscript();
    if (c.header)
      w.SETHEADER("T \"1\"", c.justification, c.font, c.size, 2, 0, 0x000080);
    else
      w.SETFOOTER("T \"1\"", c.justification, c.font, c.size, 2, 0, 0x000080);
    EXPECT_EQ(calls(), c.sent);
    const doc::Document& d = document();
    // SeekView 9 selects the header and 10 the footer. The text must land in that story while the
    // main story stays empty and seek returns to Main.
    const doc::Story& story = c.header ? d.header : d.footer;
    ASSERT_EQ(story.paragraphs().size(), 1u);
    const doc::Paragraph& p = story.paragraphs()[0];
    EXPECT_EQ(p.text(), "T \"1\"");
    EXPECT_EQ(p.alignment, c.justification);
    EXPECT_TRUE(p.runs.at(0).format->bold);
    EXPECT_EQ(p.runs.at(0).format->color, 0x000080u);
    EXPECT_EQ(d.seek, doc::StoryId::Main);
    EXPECT_TRUE(d.main.empty());
    ole::releaseControls(&window_);
    ole::shutdownServers();
  }
}

// The documents set up through both colour paths come out as the same file.
TEST_F(WordClassTest, BothColourPathsGiveTheSameDocument) {
  // Version 8.0 takes the ColorIndex path and 16.0 the Color path. The same sequence must give
  // identical document parts, so every colour used here must come out the same both ways.
  doc::Parts parts[2];
  const char* versions[] = {"8.0", "16.0"};
  for (int i = 0; i < 2; ++i) {
    MSWORDCLASS w;
    start(w, versions[i]);
    w.PAGESETUP(7, 0);
    w.SETMARGINS(100, 100, 40, 25);
    w.SETDOCUMENTVIEW(3);
    w.SETFOOTER("KELT", 1, "Time New Roman", 9, 0, 0, 0x0000FF);
    w.SETDOCUMENTVIEW(3);
    w.SETHEADER("REPORTE", 1, "Time New Roman", 16, 1, 1, 0x800000);
    w.SETFONT("Courier New");
    w.SETFONTSIZE(10);
    w.SETFONTCOLOR(0);
    w.SETALIGNMENT(0);
    w.SENDTEXT("line one\r");
    w.SETFONTCOLOR(0x008080);
    w.SENDTEXT("two\r");
    parts[i] = doc::docxParts(document());
    ole::releaseControls(&window_);
    ole::shutdownServers();
  }
  EXPECT_EQ(parts[0], parts[1]);
}

TEST_F(WordClassTest, LongTextsAreTypedWholeInPieces) {
  const std::string x254(254, 'x');
  struct Case {
    const char* name;
    std::string text;
    std::size_t pieces;
  };
  // Each TypeText call carries at most 255 quoted characters, and a doubled quote is never split.
  // x254 plus a quote doubles to 256 characters, so it takes 2 calls. 600 'z' split as 255, 255
  // and 90 take 3 calls. 300 quotes fit at most 127 per call (254 characters), so they take 3
  // calls.
  const Case cases[] = {
      {"255 characters ending in a quote", x254 + "\"", 2},
      {"255 characters without quotes", x254 + "y", 1},
      {"600 characters", std::string(600, 'z'), 3},
      {"all quotes", std::string(300, '"'), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MSWORDCLASS w;
    start(w);
    w.SENDTEXT(c.text);
    const std::vector<ole::Call>& sent = ole::oleControl(&window_, 2).transcript();
    EXPECT_EQ(sent.size(), c.pieces);
    for (const ole::Call& call : sent) {
      // The call text may exceed the empty TypeText wrapper by no more than 255 characters.
      EXPECT_LE(call.text.size(), std::string("Selection.TypeText(\"\")").size() + 255);
      EXPECT_NE(call.answer, "GetPropertyFailed");
    }
    // Whatever the split, the pieces must join back into exactly the original text.
    EXPECT_EQ(document().main.paragraphs().at(0).text(), c.text);
    ole::releaseControls(&window_);
    ole::shutdownServers();
  }
}

// Random texts, heavy in quotes, all arrive in the document as they were sent.
TEST_F(WordClassTest, RandomTextsArriveUnchanged) {
  MSWORDCLASS w;
  start(w);
  // A fixed seed makes every run send the same 2000 texts.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> length(0, 700);
  // Bytes from 32 to 255, with one character in five forced to a quote, mix high bytes with heavy
  // quoting.
  std::uniform_int_distribution<int> byte(32, 255);
  std::bernoulli_distribution quote(0.2);
  for (int i = 0; i < 2000; ++i) {
    std::string text(static_cast<std::size_t>(length(rng)), ' ');
    for (char& ch : text) ch = quote(rng) ? '"' : static_cast<char>(byte(rng));
    w.SENDTEXT(text);
    // back() is the paragraph the text was just typed into. The "\r" sent after it starts a fresh
    // paragraph for the next round.
    const std::string typed = document().main.paragraphs().back().text();
    // ASSERT stops at the first mismatch, so the index shown is the first failing text.
    ASSERT_EQ(typed, text) << "text " << i;
    w.SENDTEXT("\r");
  }
}

}  // namespace
}  // namespace office
