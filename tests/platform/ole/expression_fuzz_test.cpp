/*
 * Feeds random texts and mutated seed expressions to the parser and to a bound OleControl. Even
 * rounds build random strings; odd rounds apply one to four inserts, erases or replacements to a
 * seed. Every text refused by expr::parse must read as kGetFailed, and the test server's macroRuns
 * must stay at zero throughout.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/ole/container.h"
#include "platform/ole/expression.h"
#include "platform/ole/testing/test_server.h"

namespace ole {
namespace {

// Random and mutated expressions never crash the parser or the control; whatever the parser
// refuses answers "GetPropertyFailed", and no macro ever runs.
TEST(ExpressionFuzzTest, SurvivesRandomAndMutatedTexts) {
  testing::registerTestServer();
  OleControl control;
  control.setCreate(testing::kTestProgId);
  auto model = testing::latestTestModel();
  ASSERT_NE(model, nullptr);

  const std::string seeds[] = {
      "Application.Version",
      "Echo(,,3,,,,,)",
      "Echo( \"a\"\"b\" , True, false, -4108, +2, 1.5)",
      "Items(2).Name",
      "Echo(Items(3), Selection.Font.Size)",
      "Item#1.Name",
      "Selection.Font.Bold",
      "Application.Run(\"x\")",
      "Echo(\"line\rnext\")",
  };
  // Includes carriage return, tab and the high bytes 0x80 and 0xff, so bytes outside plain ASCII
  // reach the parser.
  const std::string alphabet = "AaZz019.,()\"# -+eE_\r\t\x80\xff";
  std::mt19937 rng(12345);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };

  for (int round = 0; round < 4000; ++round) {
    std::string text;
    if (round % 2 == 0) {
      const std::size_t length = pick(40);
      for (std::size_t i = 0; i < length; ++i) text += alphabet[pick(alphabet.size())];
    } else {
      text = seeds[pick(std::size(seeds))];
      const std::size_t edits = 1 + pick(4);
      for (std::size_t e = 0; e < edits; ++e) {
        // at may equal the text's size; erase and replace skip that position, so only an insert
        // can add at the end.
        const std::size_t at = text.empty() ? 0 : pick(text.size() + 1);
        switch (pick(3)) {
          case 0:
            text.insert(at, 1, alphabet[pick(alphabet.size())]);
            break;
          case 1:
            if (at < text.size()) text.erase(at, 1);
            break;
          default:
            if (at < text.size()) text[at] = alphabet[pick(alphabet.size())];
            break;
        }
      }
    }
    SCOPED_TRACE(text);
    const std::string answer = control.getProperty(text);
    // Texts the parser accepts may still succeed or fail at the server, so only refused texts are
    // checked.
    if (!expr::parse(text)) {
      EXPECT_EQ(answer, kGetFailed);
    }
    // The write's outcome cannot be observed; it must only not crash or run a macro.
    control.setProperty(text, "1");
  }
  EXPECT_EQ(model->macroRuns, 0);
  shutdownServers();
}

}  // namespace
}  // namespace ole
