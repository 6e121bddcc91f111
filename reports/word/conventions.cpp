/*
 * Sets up the reports' Word documents and turns table values into line text. documentSetUp and
 * then bodyStyle act on the document in call order, while tableText, pictured and trimmed only
 * build strings.
 */
#include "reports/word/conventions.h"

#include <ctime>

#include "platform/runtime/date.h"
#include "platform/runtime/picture.h"

namespace reports::word {

namespace {

constexpr std::uint8_t kA4 = 7;
constexpr std::uint8_t kPortrait = 0;
constexpr std::uint8_t kPrintLayout = 3;
constexpr std::uint8_t kCentred = 1;
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kDarkBlue = 0x800000;
constexpr std::string_view kHeaderFont = "Time New Roman";
constexpr std::string_view kBodyFont = "Courier New";

}  // namespace

void documentSetUp(office::MSWORDCLASS& word, std::string_view title) {
  word.CREATEDOC();
  word.PAGESETUP(kA4, kPortrait);
  word.SETMARGINS(100, 100, 40, 25);
  word.SETDOCUMENTVIEW(kPrintLayout);
  word.SETFOOTER("KELT Velmorinda", kCentred, kHeaderFont, 9, 0, 0, kRed);
  // The view is set again after the footer and again after the header, so the last call leaves the
  // document in print layout view.
  word.SETDOCUMENTVIEW(kPrintLayout);
  word.SETHEADER(title, kCentred, kHeaderFont, 16, 1, 1, kDarkBlue);
  word.SETDOCUMENTVIEW(kPrintLayout);
}

void bodyStyle(office::MSWORDCLASS& word, std::int16_t size) {
  word.SETFONT(kBodyFont);
  word.SETBOLD(1);
  word.SETUNDERLINE(0);
  word.SETFONTSIZE(size);
  word.SETFONTCOLOR(0);
  word.SETALIGNMENT(0);
}

void openingLines(office::MSWORDCLASS& word, std::string_view auxComplejo,
                  std::string_view auxEmpresa) {
  word.SENDTEXT("Complejo: " + tableText(auxComplejo) + std::string(kLineEnd));
  word.SENDTEXT("Empresa: " + tableText(auxEmpresa) + std::string(kLineEnd));
}

std::string tableText(std::string_view stored) {
  std::string out(stored);
  // The cast keeps bytes of 128 and up, such as accented letters, out of the test, so only bytes 0
  // to 31 change: "a\tb" gives "a b", and the length never changes.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return out;
}

std::string pictured(double value, std::string_view picture) {
  return runtime::format(value, picture);
}

std::string trimmed(double value, std::string_view picture) {
  const std::string s = pictured(value, picture);
  const std::size_t first = s.find_first_not_of(' ');
  // An all-blank result gives an empty string; otherwise find_last_not_of cannot miss, so "
  // 12.50 " gives "12.50".
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::int64_t today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm counts years from 1900 and months from 0, hence the additions before the day number is
  // made.
  localtime_r(&now, &local);
  return runtime::dayNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace reports::word
