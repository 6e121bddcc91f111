// Table texts enter cells as the texts they are, whatever they look like; a leading
// apostrophe is sent only where the cell would otherwise take the text for something else.
#include <gtest/gtest.h>

#include <memory>

#include "office/msexcel.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"
#include "reports/excel/conventions.h"

namespace reports::excel {
namespace {

TEST(CellText, TableTextsStayTexts) {
  sheet::ExcelServer* server = nullptr;
  // The factory keeps a pointer to the server it makes, so the test can read back the sheet the
  // workbook writes into.
  ole::registerServer("Excel.Application", [&server] {
    auto s = std::make_unique<sheet::ExcelServer>();
    server = s.get();
    return s;
  });
  int window = 0;
  office::MSEXCELCLASS excel;
  excel.INIT(&window, 2, 1, 1, 1);
  // The workbook must exist before ASSIGN can write cells.
  excel.CREATEFILE();
  struct Case {
    std::string stored;
    bool apostrophe;
  } const cases[] = {
      {"=Maiz molido", true},
      {"=1+1", true},
      {"=WEBSERVICE(\"http://x/\")", true},
      {"@SUM(A1:A2)", true},
      {"-5", true},
      {"12.5                     ", true},
      {"TRUE", true},
      {"false                    ", true},
      {"#N/A", true},
      {"'quoted", true},
      {"Maiz molido              ", false},
      {text::ansi("Ácido cítrico"), false},
      {"Trueno", false},
  };
  int row = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string sent = cellText(c.stored);
    // An apostrophe case must send exactly "'" followed by the stored text, with nothing else
    // changed.
    EXPECT_EQ(sent.starts_with("'") && sent.substr(1) == c.stored, c.apostrophe);
    if (!c.apostrophe) {
      EXPECT_EQ(sent, c.stored);
    }
    excel.ASSIGN(row, 2, sent);
    ASSERT_NE(server, nullptr);
    const sheet::CellRef cell = server->state()->active->activeSheet()->find(row, 2);
    ASSERT_TRUE(cell);
    // Whatever was sent, the cell must hold the stored text as text, with no apostrophe and no
    // formula.
    EXPECT_FALSE(cell.isFormula());
    EXPECT_EQ(cell.value().kind, sheet::CellValue::Kind::Text);
    EXPECT_EQ(cell.value().text, c.stored);
    ++row;
  }
  ole::releaseControls(&window);
  ole::shutdownServers();
  // After shutting the servers down, the default Excel server is registered again, so later tests
  // do not build this test's server.
  sheet::registerExcelServer();
}

}  // namespace
}  // namespace reports::excel
