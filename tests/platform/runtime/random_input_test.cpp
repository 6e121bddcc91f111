// Bounded random inputs: the formatter, the DECIMAL decoder and the INI reader must take any
// bytes without crashing; the sanitizer build runs these too.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/decimal.h"
#include "platform/runtime/ini.h"
#include "platform/runtime/picture.h"

namespace {

// The length is 0 to maxLength. Each byte is raw random one time in four and otherwise drawn from
// alphabet, so most inputs are nearly valid with stray bytes mixed in; an empty alphabet gives
// only raw bytes.
std::string randomBytes(std::mt19937& rng, std::size_t maxLength, std::string_view alphabet) {
  std::string s(rng() % (maxLength + 1), '\0');
  for (auto& c : s) {
    c = alphabet.empty() || rng() % 4 == 0 ? static_cast<char>(rng())
                                           : alphabet[rng() % alphabet.size()];
  }
  return s;
}

// Four equally likely shapes: any bit pattern, thousandths between -1000 and 1000, integers below
// 1000 scaled by 2^-60 to 2^59, and negatives up to 99999 times 2^39.
double randomValue(std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0:
      return std::bit_cast<double>(rng());  // any bit pattern, NaNs included
    case 1:
      return static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 1000;
    case 2:
      return std::ldexp(static_cast<double>(rng() % 1000), static_cast<int>(rng() % 120) - 60);
    default:
      return -std::ldexp(static_cast<double>(rng() % 100000), static_cast<int>(rng() % 40));
  }
}

TEST(RandomInput, PictureFormatterKeepsItsWidth) {
  std::mt19937 rng(7);
  std::mt19937_64 values(8);
  for (int i = 0; i < 5000; ++i) {
    const std::string picture = randomBytes(rng, 10, "N$-_0*.bBD56123456789");
    const double value = randomValue(values);
    const std::string out = runtime::format(value, picture);
    // Width is checked only when the picture parses as a number picture; any other random picture
    // just has to be formatted without crashing.
    if (const auto p = runtime::parseNumberPicture(picture)) {
      ASSERT_EQ(out.size(), static_cast<std::size_t>(p->width)) << picture << " " << value;
    }
  }
}

TEST(RandomInput, WellFormedPicturesAlwaysFitOrHash) {
  std::mt19937_64 rng(9);
  const char* fills[] = {"", "_", "0", "*"};
  for (int i = 0; i < 3000; ++i) {
    std::string picture = "N";
    if (rng() % 2) picture += "$";
    if (rng() % 2) picture += "-";
    picture += fills[rng() % 4];
    // A width of 1 to 20, after an optional $, minus sign and fill, and before optional places 0
    // to 5 and a b flag.
    const int width = 1 + static_cast<int>(rng() % 20);
    picture += std::to_string(width);
    if (rng() % 2) picture += "." + std::to_string(rng() % 6);
    if (rng() % 3 == 0) picture += "b";
    const double value = randomValue(rng);
    const std::string out = runtime::format(value, picture);
    // A well-formed picture gives exactly width characters, whatever the value.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(width)) << picture << " " << value;
    // A finite value that prints must carry its sign: "#" fills are the only way out.
    if (std::isfinite(value) && out.find('#') == std::string::npos &&
        out.find_first_of("123456789") != std::string::npos) {
      EXPECT_EQ(out.find('-') != std::string::npos, value < 0) << picture << " " << value;
    }
  }
}

TEST(RandomInput, DecimalDecoderTakesAnyBytes) {
  std::mt19937 rng(11);
  for (int i = 0; i < 5000; ++i) {
    // Fields of 0 to 16 bytes with 0 to 7 places; the double result must be finite, and the scaled
    // call only has to return.
    std::vector<std::uint8_t> field(rng() % 17);
    for (auto& b : field) b = static_cast<std::uint8_t>(rng());
    const int places = static_cast<int>(rng() % 8);
    const double v = runtime::decodeDecimal(field, places);
    ASSERT_TRUE(std::isfinite(v));
    (void)runtime::decodeDecimalScaled(field);
  }
}

TEST(RandomInput, IniReaderTakesAnyBytes) {
  std::mt19937 rng(13);
  for (int i = 0; i < 4000; ++i) {
    const std::string contents = randomBytes(rng, 200, "[]=;\n\r \tabcAB\xC3\xB1\xEF\xBB\xBF");
    const std::string section = randomBytes(rng, 4, "abAB ");
    const std::string key = randomBytes(rng, 4, "abAB ");
    const std::string value = runtime::findIniValue(contents, section, key, "dflt");
    // The bound is the input size plus 4, the length of the "dflt" default.
    ASSERT_LE(value.size(), contents.size() + 4);
  }
}

}  // namespace
