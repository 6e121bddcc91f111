#pragma once
// What a cell holds, or what a formula computes: nothing, a number, a text, a truth value or
// an error value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sheet {

enum class ErrorCode : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA };

std::string_view errorText(ErrorCode e);                     // "#DIV/0!"
std::optional<ErrorCode> errorFromText(std::string_view s);  // letter case ignored

struct CellValue {
  enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Error };
  Kind kind = Kind::Empty;
  bool boolean = false;
  ErrorCode error = ErrorCode::Null;
  double number = 0;
  std::string text;  // Windows-1252

  static CellValue ofNumber(double d) {
    CellValue v;
    v.kind = Kind::Number;
    v.number = d;
    return v;
  }
  static CellValue ofText(std::string s) {
    CellValue v;
    v.kind = Kind::Text;
    v.text = std::move(s);
    return v;
  }
  static CellValue ofBoolean(bool b) {
    CellValue v;
    v.kind = Kind::Boolean;
    v.boolean = b;
    return v;
  }
  static CellValue ofError(ErrorCode e) {
    CellValue v;
    v.kind = Kind::Error;
    v.error = e;
    return v;
  }
  bool isEmpty() const { return kind == Kind::Empty; }
  bool isError() const { return kind == Kind::Error; }
  bool operator==(const CellValue& o) const;
};

// A plain number text: blanks around, an optional sign, digits with an optional point and
// exponent ("12", "-0.5", ".5", "1E3"); no grouping, currency, percent or dates.
std::optional<double> plainNumber(std::string_view s);

// The value as a cell shows it without a number format: numbers in plain decimal ("0.3"),
// "TRUE"/"FALSE", the error text.
std::string displayText(const CellValue& v);
// The length of displayText(v), without making the text of a figure.
std::size_t displayLength(const CellValue& v);
// A length displayText(v) never exceeds, told from a figure's size alone (the largest size_t
// when not told), for passes that only want the longest text.
std::size_t displayLengthLimit(const CellValue& v);

}  // namespace sheet
