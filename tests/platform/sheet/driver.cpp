/*
 * Sets the fixture up by registering a factory for "Excel.Application" that records the server it
 * builds, so the assertion after setCreate checks the control really created one. Teardown shuts
 * servers down, empties the clipboard and calls sheet::registerExcelServer.
 */
#include "driver.h"

#include "platform/ole/clipboard.h"

namespace sheettest {

void ExcelDriver::SetUp() {
  ole::registerServer("Excel.Application", [this] {
    auto server = std::make_unique<sheet::ExcelServer>();
    server_ = server.get();
    return server;
  });
  control_.setCreate("Excel.Application");
  ASSERT_NE(server_, nullptr);
}

void ExcelDriver::TearDown() {
  ole::shutdownServers();
  ole::putClipboardText("");
  sheet::registerExcelServer();
}

std::string ExcelDriver::pasteFormula(std::string_view text) {
  ole::putClipboardText(text);
  const std::string answer = read("ActiveSheet.Paste");
  ole::putClipboardText("");
  return answer;
}

sheet::CellValue ExcelDriver::cell(const char* address) {
  const auto a = sheet::parseArea(address);
  return activeSheet().value(a->r1, a->c1);
}

}  // namespace sheettest
