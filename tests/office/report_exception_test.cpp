// SETREPORTEXCEPTION through both automation classes, their real container and servers: on,
// every refused call is told on stderr with its text and the reason; off, nothing is.
#include <gtest/gtest.h>

#include <string>

#include "office/msexcel.h"
#include "office/msword.h"
#include "platform/doc/word_server.h"
#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"
#include "platform/text/cp1252.h"

namespace office {
namespace {

class ReportExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet::registerExcelServer();
    doc::registerWordServer();
    excel.INIT(&excelWindow, 2, 1, 1, 1);
    word.INIT(&wordWindow, 2, 1, 1, 1);
    excel.CREATEFILE();
    word.CREATEDOC();
  }
  void TearDown() override {
    ole::releaseControls(&excelWindow);
    ole::releaseControls(&wordWindow);
    ole::shutdownServers();
  }

  // Calls of both classes that are refused, between calls that are carried out.
  std::string toldBy(std::uint8_t state) {
    excel.SETREPORTEXCEPTION(state);
    word.SETREPORTEXCEPTION(state);
    ::testing::internal::CaptureStderr();
    excel.ASSIGN(1, 1, "kept");
    excel.SELECTSHEETBYNAME("Nowhere");
    excel.REPLACE("Nowhere", "x", 0, 1);
    excel.RUNMACRO("Auto_Open");
    word.SETACTIVEDOCUMENT(9);
    word.SENDTEXT("kept");
    return ::testing::internal::GetCapturedStderr();
  }

  int excelWindow = 0, wordWindow = 0;
  MSEXCELCLASS excel;
  MSWORDCLASS word;
};

TEST_F(ReportExceptionTest, RefusedCallsAreToldOnlyWhileSwitchedOn) {
  EXPECT_EQ(toldBy(0), "");
  EXPECT_EQ(toldBy(1),
            "OLE exception: Sheets(\"Nowhere\").Select: the workbook has no sheet Nowhere\n"
            "OLE exception: Application.Goto(\"Nowhere\"): no cell, range or name Nowhere to "
            "go to\n"
            "OLE exception: Application.Run(Auto_Open): no macro runs here\n"
            "OLE exception: Documents(9).Activate: the server refused DOCUMENTS\n");
  EXPECT_EQ(toldBy(0), "");
  EXPECT_EQ(std::string(text::clip(excel.READ(1, 1))), "kept");
}

}  // namespace
}  // namespace office
