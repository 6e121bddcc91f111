#pragma once
// Drives the spreadsheet server through the real container control, as the report program
// does, and gives tests a look at the model behind it.
#include <gtest/gtest.h>

#include <string>

#include "platform/ole/container.h"
#include "platform/sheet/excel_server.h"

namespace sheettest {

class ExcelDriver : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string read(std::string_view expression) { return control_.getProperty(expression); }
  void write(std::string_view expression, std::string_view value) {
    control_.setProperty(expression, value);
  }
  // EXECFUNCTION as the automation class does it: clipboard, paste, clipboard emptied.
  std::string pasteFormula(std::string_view text);

  sheet::AppState& app() { return *server_->state(); }
  sheet::Worksheet& activeSheet() { return *app().active->activeSheet(); }
  sheet::CellValue cell(const char* address);

  ole::OleControl control_;
  sheet::ExcelServer* server_ = nullptr;
};

}  // namespace sheettest
