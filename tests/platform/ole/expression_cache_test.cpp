#include "platform/ole/expression_cache.h"

#include <gtest/gtest.h>

#include <random>

namespace ole::expr {
namespace {

// Chains compared member by member, nested chains included.
bool same(const Chain& a, const Chain& b);

bool same(const Argument& a, const Argument& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Argument::Kind::Empty:
      return true;
    case Argument::Kind::Text:
      return a.text == b.text;
    case Argument::Kind::Integer:
      return a.integer == b.integer;
    case Argument::Kind::Decimal:
      return a.decimal == b.decimal;
    case Argument::Kind::Boolean:
      return a.boolean == b.boolean;
    case Argument::Kind::Chain:
      return a.chain && b.chain && same(*a.chain, *b.chain);
  }
  return false;
}

bool same(const Chain& a, const Chain& b) {
  if (a.handle != b.handle || a.steps.size() != b.steps.size()) return false;
  for (std::size_t i = 0; i < a.steps.size(); ++i) {
    const Step &x = a.steps[i], &y = b.steps[i];
    if (x.name != y.name || x.called != y.called || x.args.size() != y.args.size()) return false;
    for (std::size_t k = 0; k < x.args.size(); ++k)
      if (!same(x.args[k], y.args[k])) return false;
    // The values made with the parse are the ones a call hands over: a filled-in hole must
    // reach them too.
    if (x.values.has_value() != y.values.has_value()) return false;
    if (x.values) {
      if (x.values->size() != y.values->size()) return false;
      for (std::size_t k = 0; k < x.values->size(); ++k) {
        const auto &a = (*x.values)[k], &b = (*y.values)[k];
        if (a.has_value() != b.has_value() || (a && a->v != b->v)) return false;
      }
    }
  }
  return true;
}

void expectSameAsParse(ShapeCache& cache, const std::string& text) {
  const auto plain = parse(text);
  const Chain* cached = cache.parse(text);
  ASSERT_EQ(plain.has_value(), cached != nullptr) << text;
  if (plain) {
    EXPECT_TRUE(same(*plain, *cached)) << text;
  }
}

// Texts of one shape one after another: each answer is the text's own parse, whatever was
// cached before (numbers in names, handles, quotes, signs and nesting included).
TEST(ShapeCacheTest, EveryAnswerIsTheTextsOwnParse) {
  const std::vector<std::vector<std::string>> runs = {
      {"Cells(8,2).Select", "Cells(9,3).Select", "cells( 10 , 24 ).select", "Cells(8,2).Select"},
      {"Echo(-0, 0)", "Echo(-0, 7)", "Echo(0, -0)", "Echo(-5,+6)", "Echo(- 5, 6)"},
      {"Range(Cells(1,2),Cells(3,4)).Select", "Range(Cells(5,6),Cells(7,8)).Select"},
      {"Range(\"A1:B2\").Select", "Range(\"A3:B4\").Select", "Echo(\"(1,\", 2)",
       "Echo(\"(3,\", 4)"},
      {"Sheets(1).Name", "Sheet1.Cells(1,1)", "Sheet2.Cells(1,1)", "Range#12.Value",
       "Range#13.Value"},
      {"Echo(1.5, 2)", "Echo(2.5, 3)", "Echo(1e3, 4)", "Echo(5e3, 5)", "Echo(.5, 6)", "Echo(0007)"},
      {"Echo(99999999999999999999)", "Echo(88888888888888888888)", "Echo(12, 13"},
      {"Selection.AutoFormat(2,1,1,1,1,1,1)", "Selection.AutoFormat(8,1,1,0,1,1,1)", "Echo(,3,)"},
      // A cycle of shapes, as a report sends them, with texts close to a known shape.
      {"Cells(8,2).Select", "ActiveCell.Value", "Cells(9,2).Select", "ActiveCell.Value",
       "Cells(9,2)).Select", "Cells(10,-2).Select", "Cells(+10,2).Select", "Cells(- 1,2).Select",
       "Cells(1234567890123456789,2).Select", "Cells(123456789012345678,2).Select",
       "Cells(9 ,2 ).Select", "Cells(9,2 ).Select", "Cells(9,2).Selection", "Cells(9,2).Selec"},
      // The hole's marker written in a text stands for nothing.
      {"Echo(3, 5)", "Echo(\x01, 5)", "Echo(\"\x01\", 5)", "Echo(\"7\", 5)", "Echo(\"\x01\", 5)"},
  };
  for (const auto& run : runs) {
    ShapeCache cache;
    for (const std::string& text : run) expectSameAsParse(cache, text);
  }
}

// Random edits of digit-heavy texts, all through one cache: never an answer that differs
// from parsing the text afresh.
TEST(ShapeCacheTest, RandomTextsMatchAFreshParse) {
  const std::string seeds[] = {
      "Cells(8,2).Select",          "Echo(,,3,,-4)", "Range(Cells(1,2), Cells(3,4)).Font.Size",
      "Echo(\"a1\"\"2\", 12, 1.5)", "Item#1.Name",   "Items(2).Name",
  };
  const std::string alphabet = "0123456789012345(),.-+ \"#eA";
  std::mt19937 rng(2024);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  ShapeCache cache;
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[pick(std::size(seeds))];
    for (std::size_t e = 0, edits = pick(4); e < edits; ++e) {
      const std::size_t at = pick(text.size() + 1);
      if (pick(2) == 0 || at == text.size())
        text.insert(at, 1, alphabet[pick(alphabet.size())]);
      else
        text[at] = alphabet[pick(alphabet.size())];
    }
    expectSameAsParse(cache, text);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace ole::expr
