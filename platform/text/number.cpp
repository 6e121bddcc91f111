#include "platform/text/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace text {

namespace {

// The power of ten of the first significant digit of a well-formed number text without sign
// ("123e4" is 6, "0.005" is -3); the exponent saturates, so absurd lengths stay ordered.
long long decimalMagnitude(std::string_view body) {
  const auto e = body.find_first_of("eE");
  const std::string_view mantissa = body.substr(0, e);
  const auto point = std::min(mantissa.find('.'), mantissa.size());
  const auto first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return std::numeric_limits<long long>::min();
  long long magnitude = first < point ? static_cast<long long>(point - first) - 1
                                      : -static_cast<long long>(first - point);
  if (e != std::string_view::npos) {
    std::string_view exp = body.substr(e + 1);
    const bool minus = !exp.empty() && exp.front() == '-';
    if (!exp.empty() && (exp.front() == '-' || exp.front() == '+')) exp.remove_prefix(1);
    long long value = 0;
    for (char c : exp) value = std::min(value * 10 + (c - '0'), 1'000'000'000'000LL);
    magnitude += minus ? -value : value;
  }
  return magnitude;
}

}  // namespace

double toNumber(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const std::size_t digitsStart = i;
  std::size_t intDigits = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i, ++intDigits;
  std::size_t fracDigits = 0;
  if (i < n && s[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && s[j] >= '0' && s[j] <= '9') ++j, ++fracDigits;
    if (intDigits > 0 || fracDigits > 0) i = j;
  }
  if (intDigits == 0 && fracDigits == 0) return 0.0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t expDigits = j;
    while (j < n && s[j] >= '0' && s[j] <= '9') ++j;
    if (j > expDigits) i = j;
  }
  // from_chars takes no leading "+", so the sign is applied here.
  double value = 0.0;
  std::string_view body = s.substr(digitsStart, i - digitsStart);
  std::string buffer;
  if (!body.empty() && body.front() == '.') {
    buffer = "0";
    buffer += body;
    body = buffer;
  }
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Too large is infinity, too small is zero: the decimal magnitude tells which, and only
    // that magnitude's sign matters this far out.
    value = decimalMagnitude(body) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::uint64_t lowBits(double value) {
  if (!std::isfinite(value)) return 0;
  const double t = std::trunc(value);
  if (t > -9223372036854775808.0 && t < 9223372036854775808.0) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(t));
  }
  constexpr double kTwo64 = 18446744073709551616.0;
  double m = std::fmod(t, kTwo64);
  if (m < 0) m += kTwo64;
  if (m >= kTwo64) return 0;
  return static_cast<std::uint64_t>(m);
}

std::string numberText(std::int64_t value) {
  return std::to_string(value);
}

std::string numberText(double value) {
  return std::string(NumberChars(value).view());
}

namespace {

// The significant digits and the power of ten of the first one, read from to_chars's
// scientific form ("-d.ddde+XX"); the sign is left out.
struct Scientific {
  char digits[17];
  std::size_t count = 0;
  int exponent = 0;
};

Scientific readScientific(const char* p, const char* end) {
  Scientific s;
  if (*p == '-') ++p;
  for (; *p != 'e'; ++p)
    if (*p != '.') s.digits[s.count++] = *p;
  ++p;
  const bool negative = *p == '-';
  for (++p; p < end; ++p) s.exponent = s.exponent * 10 + (*p - '0');
  if (negative) s.exponent = -s.exponent;
  return s;
}

// The value's digits rounded to 15 significant digits. The shortest form that reads back as the
// value is the cheap start: with 15 digits or fewer it is the rounded form itself (15-digit
// steps are wider than the value's own precision), and with 16 or 17 no 15-digit midpoint lies
// between it and the exact value, so it rounds the same way, unless it is that midpoint itself
// (16 digits ending in 5): then only the exact value can tell. Subnormal values carry fewer
// digits than that, so they always take the exact way.
Scientific fifteenDigits(double value) {
  char text[40];
  const auto exact = [&] {
    const char* end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    return readScientific(text, end);
  };
  if (std::fabs(value) < std::numeric_limits<double>::min()) return exact();
  const char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  Scientific s = readScientific(text, end);
  if (s.count <= 15) return s;
  if (s.count == 16 && s.digits[15] == '5') return exact();
  const bool up = s.digits[15] >= '5';
  s.count = 15;
  if (up) {
    std::size_t k = 15;
    while (k > 0 && s.digits[k - 1] == '9') s.digits[--k] = '0';
    if (k == 0) {
      s.digits[0] = '1';
      ++s.exponent;
    } else {
      ++s.digits[k - 1];
    }
  }
  return s;
}

// A value of at most four decimals and 15 digits, as the integer of its units of the last
// decimal and their count: the first such decimal that reads back as the value is its
// 15-digit form, since 15-digit steps are wider than the value's own precision. Most figures
// a table holds are of this kind, and this costs far less than the general conversion.
struct ShortDecimal {
  std::int64_t units = 0;
  int decimals = 0;
};

std::optional<ShortDecimal> shortDecimal(double value) {
  constexpr double kScale[] = {10.0, 100.0, 1000.0, 10000.0};
  for (int k = 0; k < 4; ++k) {
    const double units = std::nearbyint(value * kScale[k]);
    if (std::fabs(units) >= 1e15) return std::nullopt;
    if (units / kScale[k] == value) return ShortDecimal{static_cast<std::int64_t>(units), k + 1};
  }
  return std::nullopt;
}

}  // namespace

NumberChars::NumberChars(double value) {
  char* out = chars_;
  const auto put = [&out](std::string_view piece) {
    std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  };
  if (!std::isfinite(value)) {
    put("#NUM!");
  } else if (value == 0.0) {
    put("0");
  } else if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    // A whole number of at most 15 digits is its own 15-digit form.
    out = std::to_chars(out, chars_ + sizeof chars_, static_cast<std::int64_t>(value)).ptr;
  } else if (const auto decimal = shortDecimal(value)) {
    if (decimal->units < 0) *out++ = '-';
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits,
                                    decimal->units < 0 ? -decimal->units : decimal->units)
                          .ptr;
    const std::size_t count = static_cast<std::size_t>(end - digits);
    const std::size_t places = static_cast<std::size_t>(decimal->decimals);
    if (count <= places) {
      put("0.");
      out = std::fill_n(out, places - count, '0');
      put({digits, count});
    } else {
      put({digits, count - places});
      *out++ = '.';
      put({digits + count - places, places});
    }
    while (out[-1] == '0') --out;
    if (out[-1] == '.') --out;
  } else {
    if (value < 0) *out++ = '-';
    const Scientific s = fifteenDigits(value);
    std::size_t count = s.count;
    while (count > 1 && s.digits[count - 1] == '0') --count;
    const std::string_view kept(s.digits, count);
    const int pointAfter = s.exponent + 1;  // digits before the decimal point
    if (pointAfter <= 0) {
      put("0.");
      out = std::fill_n(out, -pointAfter, '0');
      put(kept);
    } else if (static_cast<std::size_t>(pointAfter) >= count) {
      put(kept);
      out = std::fill_n(out, static_cast<std::size_t>(pointAfter) - count, '0');
    } else {
      put(kept.substr(0, static_cast<std::size_t>(pointAfter)));
      *out++ = '.';
      put(kept.substr(static_cast<std::size_t>(pointAfter)));
    }
  }
  size_ = static_cast<std::size_t>(out - chars_);
}

}  // namespace text

namespace text {

RoundedDecimal roundDecimal(double value, int places) {
  RoundedDecimal out;
  std::string& digits = out.digits;
  if (!std::isfinite(value) || value == 0.0) {
    digits = "0";
    return out;
  }
  // The shortest digits that read back as the value ("d.ddde+XX"), without the point.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const char* p = buf;
  out.negative = *p == '-';
  if (out.negative) ++p;
  char mantissa[32];
  std::size_t count = 0;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') mantissa[count++] = *p;
  int exponent = 0;
  if (p < res.ptr) {
    ++p;
    if (p < res.ptr && *p == '+') ++p;
    std::from_chars(p, res.ptr, exponent);
  }
  // The value is 0.mantissa * 10^(exponent + 1); keep exponent + 1 + places digits.
  const long keep = static_cast<long>(exponent) + 1 + places;
  bool roundUp = false;
  if (keep < 0) {
    digits = "0";
  } else if (static_cast<std::size_t>(keep) >= count) {
    digits.reserve(static_cast<std::size_t>(keep) + 1);
    digits.assign(mantissa, count);
    digits.append(static_cast<std::size_t>(keep) - count, '0');
  } else {
    digits.assign(mantissa, static_cast<std::size_t>(keep));
    roundUp = mantissa[keep] >= '5';
  }
  if (digits.empty()) digits = "0";
  if (roundUp) {
    std::size_t k = digits.size();
    while (k > 0) {
      --k;
      if (digits[k] == '9') {
        digits[k] = '0';
        if (k == 0) digits.insert(digits.begin(), '1');
      } else {
        ++digits[k];
        break;
      }
    }
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    digits = "0";
  } else {
    digits.erase(0, first);
  }
  if (digits == "0") out.negative = false;
  return out;
}

}  // namespace text
