/*
 * Tests the desktop setting calls. systemParametersInfo reads or sets the drag-full-windows flag,
 * which is held for the session and also in a settings file when the caller asks for that. Every
 * call is written to a call log. SetUp points the module at a file in the test's own directory,
 * turns off forced failures and empties the log. TearDown undoes all three, because this state is
 * shared by every test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/desktop_settings.h"
#include "temp_dir.h"

namespace {

using ui::desktop::Call;
constexpr auto kGet = ui::desktop::kGetDragFullWindows;
constexpr auto kSet = ui::desktop::kSetDragFullWindows;

class DesktopSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::desktop::useSettingsFile((dir_.path() / "desktop.ini").string());
    ui::desktop::failQueries(false);
    ui::desktop::clearCallLog();
  }
  void TearDown() override {
    ui::desktop::failQueries(false);
    ui::desktop::useSettingsFile("");
    ui::desktop::clearCallLog();
  }
  uitest::TempDir dir_;
};

TEST_F(DesktopSettingsTest, GetAnswersTheStoredValueOrFails) {
  struct Case {
    bool start;
    bool fail;
    bool ok;
    std::int32_t value;
  } cases[] = {{true, false, true, 1}, {false, false, true, 0}, {true, true, false, -7}};
  for (const Case& c : cases) {
    ui::desktop::clearCallLog();
    ui::desktop::setStartingValue(c.start);
    ui::desktop::failQueries(c.fail);
    std::int32_t value = -7;
    EXPECT_EQ(ui::desktop::systemParametersInfo(kGet, 0, &value, 0), c.ok);
    EXPECT_EQ(value, c.value);
    // The log records 0 in the value slot for a failed get, not the caller's -7.
    EXPECT_EQ(ui::desktop::callLog(), (std::vector<Call>{{kGet, 0, c.ok ? c.value : 0, 0, c.ok}}));
  }
}

TEST_F(DesktopSettingsTest, NothingStoredMeansOn) {
  // With no file written, the flag reads as on.
  EXPECT_FALSE(std::filesystem::exists(ui::desktop::settingsFile()));
  std::int32_t value = 0;
  EXPECT_TRUE(ui::desktop::systemParametersInfo(kGet, 0, &value, 0));
  EXPECT_EQ(value, 1);
}

TEST_F(DesktopSettingsTest, SetWithUpdateIniFileOutlivesTheSessionWithoutItDoesNot) {
  ui::desktop::setStartingValue(true);
  std::int32_t buffer = 0;
  // A last argument of 3 keeps the value in the file. The new value comes from the second
  // argument, 0 here, not from the buffer.
  ASSERT_TRUE(ui::desktop::systemParametersInfo(kSet, 0, &buffer, 3));
  EXPECT_FALSE(ui::desktop::dragFullWindows());
  ui::desktop::useSettingsFile(ui::desktop::settingsFile());  // a new session reads the file
  EXPECT_FALSE(ui::desktop::dragFullWindows());

  // Without the last argument the change lasts only for the session. After the file is read again,
  // the stored off comes back.
  ASSERT_TRUE(ui::desktop::systemParametersInfo(kSet, 1, &buffer, 0));
  EXPECT_TRUE(ui::desktop::dragFullWindows());
  ui::desktop::useSettingsFile(ui::desktop::settingsFile());
  EXPECT_FALSE(ui::desktop::dragFullWindows());
  EXPECT_EQ(buffer, 0) << "a set does not write its buffer";
}

TEST_F(DesktopSettingsTest, RefusedCallsAreLoggedAsFailed) {
  // A get with no buffer and an unknown action both fail, and each is still logged with zeros and
  // false.
  EXPECT_FALSE(ui::desktop::systemParametersInfo(kGet, 0, nullptr, 0));
  std::int32_t value = 0;
  EXPECT_FALSE(ui::desktop::systemParametersInfo(0x99, 0, &value, 0));
  EXPECT_EQ(ui::desktop::callLog(),
            (std::vector<Call>{{kGet, 0, 0, 0, false}, {0x99, 0, 0, 0, false}}));
}

}  // namespace
