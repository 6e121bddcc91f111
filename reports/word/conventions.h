#pragma once
// What the Word report routines share: the document set-up, the body style, the opening
// lines, and how a report line is made of table texts and display pictures.
#include <cstdint>
#include <string>
#include <string_view>

#include "office/msword.h"

namespace reports::word {

// A line ends with one carriage return, which ends its paragraph.
inline constexpr std::string_view kLineEnd = "\r";

// A new A4 portrait document with its margins, the footer "KELT Velmorinda" and `title` in
// the header, the insertion point back in the main text in print layout view.
void documentSetUp(office::MSWORDCLASS& word, std::string_view title);

// Courier New, bold, not underlined, `size` points, automatic black, left aligned.
void bodyStyle(office::MSWORDCLASS& word, std::int16_t size);

// "Complejo: " and "Empresa: " with the complex's name and company, one line each.
void openingLines(office::MSWORDCLASS& word, std::string_view auxComplejo,
                  std::string_view auxEmpresa);

// A text from a table as it goes into a line: control bytes become blanks, since a stored
// carriage return would end the line early and most control bytes cannot stand in the file.
std::string tableText(std::string_view stored);

// A value in a display picture ("N7.3", "N$12.3B", "D6"): always the picture's width.
std::string pictured(double value, std::string_view picture);
// The same without its leading and trailing blanks.
std::string trimmed(double value, std::string_view picture);

// Today as a day number (the local calendar date).
std::int64_t today();

}  // namespace reports::word
