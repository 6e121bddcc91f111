// Bounded random inputs for the formula texts and addresses: no crash, no hang, and the
// canonical form is stable.
#include <gtest/gtest.h>

#include <random>

#include "platform/sheet/entry.h"
#include "platform/sheet/formula.h"
#include "platform/sheet/model.h"

namespace {

const char* const kPieces[] = {
    "SUM(", "MIN(", "MAX(",  "AVERAGE(", "ROUND(", "IF(",  "ABS(", "MID4(",      "(",       ")",
    ",",    "+",    "-",     "*",        "/",      "^",    "&",    "%",          "=",       "<>",
    "<=",   ">",    "A1",    "$B$2",     "E8:E10", "C:D",  "3:4",  "XFD1048576", "A0",      "1",
    "2.5",  ".5",   "1E308", "1E-3",     "\"t\"",  "\"",   "TRUE", "#REF!",      "#DIV/0!", " ",
    "R",    "C",    "RC",    "R[-1]C",   "R1C1",   "C[2]", "[",    "]",          ":",       "\xE1",
    "\x01", "@",    "$",     "!",        "'",      ";",    "{",    "name"};

// Joins 0 to 12 fragments picked uniformly; a count of 0 yields the empty formula.
std::string randomText(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(0, 12);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::string s;
  for (int n = count(rng); n > 0; --n) s += kPieces[piece(rng)];
  return s;
}

// Makes 1 to 3 edits, each an overwrite, deletion or insertion of a random byte at a uniform
// position. The loop stops once the string is empty, because the range 0..size()-1 would then
// wrap.
std::string mutate(std::string s, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (int n = std::uniform_int_distribution<int>(1, 3)(rng); n > 0 && !s.empty(); --n) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, s.size() - 1)(rng);
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
      case 0:
        s[at] = char(byte(rng));
        break;
      case 1:
        s.erase(at, 1);
        break;
      default:
        s.insert(at, 1, char(byte(rng)));
    }
  }
  return s;
}

TEST(RandomFormulas, NeverCrashAndCanonicalFormIsStable) {
  // A fixed seed makes every run draw the same 4000 bodies, so a body printed by SCOPED_TRACE can
  // be replayed.
  std::mt19937 rng(20240611);
  sheet::Workbook book("Book1");
  auto& ws = *book.sheet(0);
  // Fills A1:E4 with row times column (E4 holds 20), so references into that block read numbers.
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 5; ++c) ws.setValue(r, c, sheet::CellValue::ofNumber(r * c));
  const std::string seeds[] = {"SUM(E8:E10)",         "10*C5*E5",
                               "(F17/D17)",           "IF(A1>2,\"a\",B2)",
                               "ROUND(A1/3,2)&\"x\"", "R[-1]C*RC[1]"};
  for (int i = 0; i < 4000; ++i) {
    // Even rounds mutate the seed formulas in turn, odd rounds use fresh random text.
    std::string body = i % 2 ? randomText(rng) : mutate(seeds[i % std::size(seeds)], rng);
    SCOPED_TRACE(body);
    // Only texts that have a canonical form are checked: canonicalizing again must return the same
    // text, and that text must parse.
    if (const auto canon = sheet::formula::canonical(body)) {
      EXPECT_EQ(sheet::formula::canonical(*canon), canon);
      const auto ast = sheet::formula::parse(*canon);
      ASSERT_TRUE(ast);
    }
    // Results are ignored; these calls only have to return for any body.
    sheet::formula::fromR1C1(body, 2, 2);
    sheet::formula::toR1C1(body, 2, 2);
    // Entered into a cell that others read, then read with the sheet computed.
    sheet::enterTyped(ws, 6, 1, "=" + body, i % 3 ? sheet::Notation::A1 : sheet::Notation::R1C1);
    // A6 got the body in A1 notation in two rounds of three, in R1C1 otherwise. B6 reads A6
    // directly and through A1:A6, so computing B6 evaluates the random formula. In R1C1 a body
    // such as RC[1] at A6 names B6 and so forms a cycle.
    sheet::enterTyped(ws, 6, 2, "=A6+SUM(A1:A6)", sheet::Notation::A1);
    ws.value(6, 2);
    sheet::parseArea(body);
    sheet::parseColumns(body);
    sheet::parseRows(body);
  }
}

}  // namespace
