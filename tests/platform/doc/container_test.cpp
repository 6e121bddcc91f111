/*
 * Drives doc::WordServer, the word-processor automation server, through ole::OleControl using
 * property texts in the order a report setup sends them, then checks the document it built. SetUp
 * registers a factory under the program id that keeps a raw pointer to the server it creates. The
 * control is then asked to create that server, so server_ stays null unless the factory runs
 * during setCreate. Writes are checked by reading the same property back and reads by their
 * answer. Finally the footer, header and body paragraphs are checked. TearDown shuts the servers
 * down and registers the default word server again.
 */
#include <gtest/gtest.h>

#include "platform/doc/word_server.h"
#include "platform/ole/container.h"

namespace {

// The texts the word-processor automation class sends, through the real container control.
class ThroughContainer : public testing::Test {
 protected:
  void SetUp() override {
    // The factory hands ownership out as a unique_ptr; server_ stays valid only until
    // shutdownServers in TearDown.
    ole::registerServer("Word.Application", [this] {
      auto server = std::make_unique<doc::WordServer>();
      server_ = server.get();
      return server;
    });
    // Before a server is created, every read answers with this fixed text.
    EXPECT_EQ(control_.getProperty("Application.Version"), "No ole automation interface");
    control_.setCreate("Word.Application");
    ASSERT_NE(server_, nullptr);
  }
  void TearDown() override {
    ole::shutdownServers();
    // Restores the default registration that SetUp replaced, so later tests create their servers
    // normally.
    doc::registerWordServer();
  }
  ole::OleControl control_;
  doc::WordServer* server_ = nullptr;
};

// One property text sent to the control, either written or read.
struct Step {
  bool write;
  const char* expression;
  const char* value;     // writes: the value; reads: the expected answer, nullptr for any
  const char* readBack;  // writes: what a read of the same property answers afterwards
};

TEST_F(ThroughContainer, EveryTextOfTheReportSetUpIsAccepted) {
  // Some read-backs differ from the value written (Visible 1 reads -1, Bold 1 reads -1, SeekView
  // 10 reads 4). The test takes these answers as the server gives them. Doubled quotes inside a
  // TypeText argument stand for one quote, and the Application.Run step is the only one expected
  // to fail.
  const Step steps[] = {
      {false, "Application.Version", "16.0", nullptr},
      {false, "Application.Activate", "", nullptr},
      {true, "Visible", "1", "-1"},
      {false, "Documents.Add", nullptr, nullptr},
      {true, "ActiveDocument.PageSetup.PaperSize", "7", "7"},
      {true, "ActiveDocument.PageSetup.Orientation", "0", "0"},
      {true, "ActiveDocument.PageSetup.TopMargin", "100", "100"},
      {true, "ActiveDocument.PageSetup.BottomMargin", "100", "100"},
      {true, "ActiveDocument.PageSetup.LeftMargin", "40", "40"},
      {true, "ActiveDocument.PageSetup.RightMargin", "25", "25"},
      {true, "ActiveWindow.ActivePane.View.Type", "3", "3"},
      {true, "ActiveWindow.ActivePane.View.SeekView", "10", "4"},
      {true, "Selection.Font.Name", "Time New Roman", "Time New Roman"},
      {true, "Selection.Font.Size", "9", "9"},
      {true, "Selection.Font.Bold", "0", "0"},
      {true, "Selection.Font.Italic", "0", "0"},
      {true, "Selection.Font.Color", "255", "255"},
      {true, "Selection.ParagraphFormat.Alignment", "1", "1"},
      {false, "Selection.TypeText(\"KELT Velmorinda\")", "", nullptr},
      {true, "ActiveWindow.ActivePane.View.SeekView", "0", "0"},
      {true, "ActiveWindow.ActivePane.View.SeekView", "9", "1"},
      {true, "Selection.Font.Size", "16", "16"},
      {true, "Selection.Font.Bold", "1", "-1"},
      {true, "Selection.Font.ColorIndex", "9", "9"},
      {false, "Selection.TypeText(\"REPORTE DE SOLUCION\")", "", nullptr},
      {true, "ActiveWindow.ActivePane.View.SeekView", "0", "0"},
      {true, "Selection.Font.Name", "Courier New", "Courier New"},
      {true, "Selection.Font.Underline", "1", "1"},
      {true, "Selection.Font.Size", "10", "10"},
      {true, "Selection.Font.Color", "0", "0"},
      {true, "Selection.ParagraphFormat.Alignment", "0", "0"},
      {false, "Selection.TypeText(\"say \"\"hi\"\"\r\")", "", nullptr},
      {false, "Selection.TypeText(\"\")", "", nullptr},
      {false, "Selection.InsertBreak(7)", "", nullptr},
      {false, "Selection.HomeKey(6)", "11", nullptr},
      {false, "Selection.ParagraphFormat.Alignment", "0", nullptr},
      {false, "Application.Run(Macro1)", "GetPropertyFailed", nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.expression);
    if (s.write) {
      control_.setProperty(s.expression, s.value);
      EXPECT_EQ(control_.getProperty(s.expression), s.readBack);
    } else {
      // Reads with no expected answer pass on anything except the failure text.
      const std::string answer = control_.getProperty(s.expression);
      if (s.value) {
        EXPECT_EQ(answer, s.value);
      } else {
        EXPECT_NE(answer, "GetPropertyFailed");
      }
    }
  }
  // at(0) throws if Documents.Add created no document.
  const doc::Document& d = *server_->session().documents.at(0);
  // Text typed after SeekView 10 lands in the footer, and text typed after SeekView 9 lands in the
  // header.
  EXPECT_EQ(d.footer.paragraphs()[0].text(), "KELT Velmorinda");
  EXPECT_EQ(d.header.paragraphs()[0].text(), "REPORTE DE SOLUCION");
  // The header run carries the color set through ColorIndex, not the Color 255 set earlier for the
  // footer.
  EXPECT_EQ(d.header.paragraphs()[0].runs[0].format->color, 0x800000u);
  ASSERT_EQ(d.main.paragraphs().size(), 3u);
  EXPECT_EQ(d.main.paragraphs()[0].text(), "say \"hi\"");
  // The "\r" in the typed text ends the first paragraph, and InsertBreak(7) adds a paragraph
  // holding "\f".
  EXPECT_EQ(d.main.paragraphs()[1].text(), "\f");
}

}  // namespace
