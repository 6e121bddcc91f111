/*
 * Converts a complex code between the number a parent table holds and the blank-padded text a
 * child's STRING field holds, and reads such text back as a number by value.
 */
#include "tables/complex_code.h"

#include "platform/text/cp1252.h"
#include "platform/text/number.h"

namespace tables {

std::string complexCodeText(int code, int width) {
  return text::fixed(text::numberText(code), static_cast<std::size_t>(width < 0 ? 0 : width));
}

void setComplexCode(files::RecordBytes& record, const files::StringField& field, int code) {
  field.set(record, text::numberText(code));
}

double complexCodeValue(std::string_view text) {
  return text::toNumber(text);
}

double complexCode(const files::RecordBytes& record, const files::StringField& field) {
  return complexCodeValue(field.get(record));
}

}  // namespace tables
