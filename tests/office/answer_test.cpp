#include <gtest/gtest.h>

#include "office/answer.h"

namespace office {
namespace {

TEST(AnswerTest, ReadsTheWholeNumberAtTheStart) {
  struct Case {
    const char* answer;
    std::int32_t number;
  };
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

TEST(AnswerTest, QuotedDoublesEveryQuote) {
  EXPECT_EQ(quoted("plain"), "\"plain\"");
  EXPECT_EQ(quoted(""), "\"\"");
  EXPECT_EQ(quoted("a\"b\"\""), "\"a\"\"b\"\"\"\"\"");
  EXPECT_EQ(quoted("x\") + Run(\"y"), "\"x\"\") + Run(\"\"y\"");
}

}  // namespace
}  // namespace office
