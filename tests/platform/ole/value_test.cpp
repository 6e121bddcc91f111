/*
 * Checks how Value turns into a number, text and truth, and what its kind queries answer. True
 * counts as -1. Numeric text converts to its number but keeps the text kind. Text "true" counts as
 * -1, and " FALSE " as 0, matched despite blanks and case, while other words are 0. An object's
 * text is its type name; a null object gives empty text. An infinite double prints as "#NUM!".
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ole/automation.h"

namespace ole {
namespace {

struct Coercion {
  const char* name;
  Value value;
  double number;
  const char* text;
  bool truth;
};

// Only typeName is used: it supplies the object's text in the coercion cases.
class Named : public AutomationObject {
 public:
  Result invoke(std::string_view, const Args&) override { return std::nullopt; }
  bool put(std::string_view, const Args&, const Value&) override { return false; }
  std::string typeName() const override { return "Range"; }
};

TEST(ValueTest, CoercesLikeAutomation) {
  const Coercion cases[] = {
      {"empty", Value(), 0, "", false},
      {"true", Value(true), -1, "True", true},
      {"false", Value(false), 0, "False", false},
      {"int", Value(-4108), -4108, "-4108", true},
      {"zero", Value(0), 0, "0", false},
      {"double", Value(0.3), 0.3, "0.3", true},
      {"bigDouble", Value(1500.0), 1500, "1500", true},
      {"numericText", Value("-4108"), -4108, "-4108", true},
      {"decimalText", Value("12.5"), 12.5, "12.5", true},
      {"zeroText", Value("0"), 0, "0", false},
      {"trueText", Value("true"), -1, "true", true},
      {"falseText", Value(" FALSE "), 0, " FALSE ", false},
      {"emptyText", Value(""), 0, "", false},
      {"wordText", Value("Arial"), 0, "Arial", false},
      {"object", Value(ObjectPtr(std::make_shared<Named>())), 0, "Range", true},
      {"nullObject", Value(ObjectPtr()), 0, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(c.value.number(), c.number);
    EXPECT_EQ(c.value.text(), c.text);
    EXPECT_EQ(c.value.truth(), c.truth);
  }
}

TEST(ValueTest, KindQueries) {
  EXPECT_TRUE(Value().isEmpty());
  EXPECT_TRUE(Value(true).isNumber());
  EXPECT_TRUE(Value(2.5).isNumber());
  EXPECT_TRUE(Value("x").isText());
  EXPECT_FALSE(Value("1").isNumber());
  EXPECT_EQ(Value(1).object(), nullptr);
  EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).text(), "#NUM!");
}

}  // namespace
}  // namespace ole
