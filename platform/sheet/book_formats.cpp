// The files SaveAs writes besides the workbook itself: the active sheet as CSV, and the
// write-reservation password the workbook package keeps in its file-sharing element.
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <string>

#include "platform/sheet/book_io.h"
#include "platform/text/cp1252.h"

namespace sheet {

namespace {

// A field as CSV readers take it back: quoted, its quotes doubled, when it holds the
// separator, a quote or a line end.
void appendField(std::string& out, const std::string& utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
    out += utf8;
    return;
  }
  out += '"';
  for (const char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string csvText(Worksheet& ws, bool byteOrderMark) {
  ws.computeAll();
  int lastRow = 0, lastCol = 0;
  ws.forEachCell([&](int row, int col, const Slot& s) {
    if (!s.hasContent()) return;
    lastRow = std::max(lastRow, row);
    lastCol = std::max(lastCol, col);
  });
  std::string out = byteOrderMark ? "\xEF\xBB\xBF" : "";
  // Every row holds a field for each column of the used area, from A1, as the spreadsheet
  // writes them.
  for (int r = 1; r <= lastRow; ++r) {
    for (int c = 1; c <= lastCol; ++c) {
      if (c > 1) out += ',';
      const CellRef cell = ws.find(r, c);
      if (cell && cell.hasContent()) appendField(out, text::toUtf8(displayText(ws.value(r, c))));
    }
    out += "\r\n";
  }
  return out;
}

std::uint16_t reservationHash(const std::string& password) {
  return lxw_hash_password(password.c_str());
}

bool addReservationPassword(const std::string& path, std::uint16_t hash, std::string* error) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), 0, &code);
  if (!zip) return fail("cannot reopen the workbook package to add its file sharing");
  const auto close = [&](const std::string& why) {
    zip_discard(zip);
    return fail(why);
  };
  const char* part = "xl/workbook.xml";
  const zip_int64_t index = zip_name_locate(zip, part, 0);
  zip_stat_t st;
  if (index < 0 || zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0)
    return close("the workbook package has no workbook part");
  std::string xml(std::size_t(st.size), '\0');
  zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
  const bool read = file && zip_fread(file, xml.data(), st.size) == zip_int64_t(st.size);
  if (file) zip_fclose(file);
  if (!read) return close("cannot read the workbook part");
  // The legacy hash, the only form of a reservation password the element takes besides the
  // agile one; the password itself is never written.
  char attribute[40];
  std::snprintf(attribute, sizeof attribute, " reservationPassword=\"%04X\"", unsigned(hash));
  if (const auto sharing = xml.find("<fileSharing"); sharing != std::string::npos) {
    xml.insert(sharing + 12, attribute);
  } else {
    // The element goes right after fileVersion, where the schema puts it.
    const auto version = xml.find("<fileVersion");
    const auto end = xml.find('>', version == std::string::npos ? xml.find("<workbook") : version);
    if (end == std::string::npos) return close("the workbook part is not one this writer made");
    xml.insert(end + 1, std::string("<fileSharing").append(attribute).append("/>"));
  }
  zip_source_t* source = zip_source_buffer(zip, xml.data(), xml.size(), 0);
  if (!source || zip_file_replace(zip, zip_uint64_t(index), source, 0) != 0) {
    if (source) zip_source_free(source);
    return close("cannot replace the workbook part");
  }
  if (zip_close(zip) != 0) {
    const std::string why = zip_strerror(zip);
    zip_discard(zip);
    return fail("cannot write the workbook package: " + why);
  }
  return true;
}

}  // namespace sheet
