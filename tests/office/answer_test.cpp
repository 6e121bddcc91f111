/*
 * Checks answerNumber against a table of answers and against random answers built around a known
 * whole part; answerNumber reads the whole number at the start of a server answer. Also checks
 * that quoted wraps a text in double quotes and doubles each quote inside it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "office/answer.h"

namespace office {
namespace {

TEST(AnswerTest, ReadsTheWholeNumberAtTheStart) {
  struct Case {
    const char* answer;
    std::int32_t number;
  };
  // Leading spaces are skipped, and reading stops at the first character that cannot continue the
  // number. A fraction is cut toward zero (-3.9 gives -3) and an exponent is applied (1.5e3 gives
  // 1500). A leading plus or comma gives 0, as does an exponent out of range. 4294967297 = 2^32 +
  // 1 keeps only its low 32 bits, giving 1.
  const Case cases[] = {
      {"-4108", -4108}, {"16.0", 16}, {"  12,75abc", 12}, {"-3.9", -3},  {"1.5e3", 1500},
      {"2E-1", 0},      {"7e", 7},    {"9.", 9},          {"-1", -1},    {"0", 0},
      {"", 0},          {"-", 0},     {"+5", 0},          {",5", 0},     {"GetPropertyFailed", 0},
      {"True", 0},      {"1e999", 0}, {"4294967297", 1},  {"12 34", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(answerNumber(c.answer), c.number);
  }
}

// Random answers: a number of known whole part followed by anything that cannot continue it
// reads as that whole part; arbitrary bytes never crash the reader.
TEST(AnswerTest, RandomAnswersReadTheirLeadingNumberOnly) {
  // A fixed seed gives the same 3000 answers on every run, so a failing one can be reproduced from
  // its trace.
  std::mt19937 rng(2024);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const std::string tails[] = {"", "abc", " 12", "-3", "x1.5", "%", "\r\n", "GetPropertyFailed"};
  for (int round = 0; round < 3000; ++round) {
    const std::int32_t whole = pick(2000000);
    const bool negative = pick(2) == 1;
    std::string text(static_cast<std::size_t>(pick(3)), ' ');
    if (negative) text += '-';
    text += std::to_string(whole);
    // A fraction after a point or a comma never changes the expected whole part.
    if (pick(2) == 1) text += (pick(2) == 1 ? "." : ",") + std::to_string(pick(1000));
    // None of these tails can continue the number, since a space or a minus after digits ends it.
    text += tails[pick(static_cast<int>(std::size(tails)))];
    SCOPED_TRACE(text);
    EXPECT_EQ(answerNumber(text), negative ? -whole : whole);

    // Up to 23 arbitrary bytes, zeros included; only the absence of a crash is checked.
    std::string noise(static_cast<std::size_t>(pick(24)), '\0');
    for (char& c : noise) c = static_cast<char>(pick(256));
    (void)answerNumber(noise);
  }
}

TEST(AnswerTest, QuotedDoublesEveryQuote) {
  EXPECT_EQ(quoted("plain"), "\"plain\"");
  EXPECT_EQ(quoted(""), "\"\"");
  EXPECT_EQ(quoted("a\"b\"\""), "\"a\"\"b\"\"\"\"\"");
  // A text that tries to close the quote and append a call stays one quoted literal.
  EXPECT_EQ(quoted("x\") + Run(\"y"), "\"x\"\") + Run(\"\"y\"");
}

}  // namespace
}  // namespace office
