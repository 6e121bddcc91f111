#pragma once
// Tokens of an A1 formula body, shared by the parser and the canonical rewriting.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/address.h"
#include "platform/sheet/cell_value.h"

namespace sheet::formula {

struct Corner {
  int row = 0, col = 0;  // 0 when the corner has no row (column span) or no column (row span)
  bool absRow = false, absCol = false;
};

struct Token {
  enum class Kind {
    Space,
    Number,
    String,
    Boolean,
    Error,
    Ref,
    Range,
    Name,
    Func,
    Op,
    LParen,
    RParen,
    Comma
  };
  Kind kind = Kind::Space;
  std::string_view source;  // the text as written
  double number = 0;
  bool boolean = false;
  ErrorCode error = ErrorCode::Null;
  std::string value;  // String: the text without quotes; Func/Name: the name
  char op = 0;        // Op: + - * / ^ & % = < > and 'l' (<=), 'g' (>=), 'n' (<>)
  Corner a, b;        // Ref: a; Range: a and b, put in order
};

// nullopt for a byte sequence that no token starts with, an unterminated text or a broken
// range ("A1:", "A:1").
std::optional<std::vector<Token>> lex(std::string_view body);

// One corner written as [$]letters[$]digits within the sheet.
std::optional<Corner> cellCorner(std::string_view s);

// A reference or range token rewritten in A1 form.
std::string a1Text(const Token& t);

bool isNameChar(char c);

}  // namespace sheet::formula
