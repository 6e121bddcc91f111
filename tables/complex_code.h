#pragma once
// FOR_NUT, BOR_NUT, HIS_NUT and EST_NUT keep the complex code as STRING(20) while their parents
// keep it as a SHORT. Inside a key the field is compared as text, so it is always written the
// one way (digits left-aligned, blank-padded, as a number assigned to a text reads); the
// relations compare it with the parent's number by value.
#include <string>
#include <string_view>

#include "platform/files/fields.h"

namespace tables {

// The code as the field holds it: "12" followed by blanks up to `width`.
std::string complexCodeText(int code, int width = 20);
void setComplexCode(files::RecordBytes& record, const files::StringField& field, int code);

// By value: "12", "  12" and "12.0" all read 12; a text with no number reads 0.
double complexCodeValue(std::string_view text);
double complexCode(const files::RecordBytes& record, const files::StringField& field);

// The same on a record of the field's own layout.
template <auto Layout>
void setComplexCode(files::RecordOf<Layout> record,
                    const files::LayoutField<Layout, files::StringField>& field, int code) {
  setComplexCode(record.bytes(), static_cast<const files::StringField&>(field), code);
}
template <auto Layout, typename Bytes>
double complexCode(files::RecordOf<Layout, Bytes> record,
                   const files::LayoutField<Layout, files::StringField>& field) {
  return complexCode(record.bytes(), static_cast<const files::StringField&>(field));
}

}  // namespace tables
