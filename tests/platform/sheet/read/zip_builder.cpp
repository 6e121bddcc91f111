/*
 * Builds in-memory xlsx packages for the reader tests. xlsxParts writes a minimal part set:
 * package and workbook relationships, one worksheet per name/content pair, and a shared string
 * table. addStyles and setWorksheet edit that list in place, and zipOf turns any part list into
 * zip bytes through libzip. Parts is an ordered list of name and content pairs, so tests can also
 * drop or replace entries directly.
 */
#include "zip_builder.h"

#include <stdexcept>

#include <zip.h>

namespace sheetread::testing {

// Writes the parts into a growable in-memory libzip source and returns the finished archive as
// bytes.
std::string zipOf(const Parts& parts) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
  // The extra reference keeps the buffer source alive after zip_close would otherwise free it; the
  // archive is read back from it and freed explicitly below.
  zip_source_keep(src);
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
  if (!za) throw std::runtime_error("zip");
  for (const auto& [name, data] : parts) {
    // libzip reads these buffers when zip_close writes the archive, so the part strings must live
    // until then, which holds because parts is borrowed for the whole call; freep 0 means libzip
    // never frees them.
    zip_source_t* s = zip_source_buffer(za, data.data(), data.size(), 0);
    // With ZIP_FL_OVERWRITE, a duplicate name replaces the earlier entry instead of failing.
    zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  }
  zip_close(za);
  std::string out;
  // After closing, the source holds the finished archive; it is reopened from the start and copied
  // out in 4096-byte chunks until a read returns 0 or an error.
  zip_source_open(src);
  char buffer[4096];
  zip_int64_t got;
  while ((got = zip_source_read(src, buffer, sizeof buffer)) > 0) out.append(buffer, got);
  zip_source_close(src);
  zip_source_free(src);
  zip_error_fini(&err);
  return out;
}

namespace {
const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
}  // namespace

Parts xlsxParts(const std::vector<std::pair<std::string, std::string>>& sheets,
                const std::string& sharedStrings) {
  Parts parts;
  parts.push_back(
      {"_rels/.rels",
       std::string(
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"") +
           kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
  std::string workbook =
      std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel + "\"><sheets>";
  std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    workbook +=
        "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel +
            "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    parts.push_back({"xl/worksheets/sheet" + n + ".xml",
                     std::string("<worksheet xmlns=\"") + kMain + "\"><sheetData>" +
                         sheets[i].second + "</sheetData></worksheet>"});
  }
  rels += std::string("<Relationship Id=\"rIdS\" Type=\"") + kRel +
          "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
  parts.push_back({"xl/workbook.xml", workbook + "</sheets></workbook>"});
  parts.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
  parts.push_back({"xl/sharedStrings.xml",
                   std::string("<sst xmlns=\"") + kMain + "\">" + sharedStrings + "</sst>"});
  return parts;
}

// Inserts the styles relationship before the closing tag of the workbook relationships part, then
// appends styles.xml; if that relationships part was removed, only the styles part is added.
void addStyles(Parts& parts, const std::string& styleSheet) {
  for (auto& [name, data] : parts)
    if (name == "xl/_rels/workbook.xml.rels")
      data.insert(data.rfind("</Relationships>"), std::string("<Relationship Id=\"rIdY\" Type=\"") +
                                                      kRel + "/styles\" Target=\"styles.xml\"/>");
  parts.push_back({"xl/styles.xml", std::string("<styleSheet xmlns=\"") + kMain + "\">" +
                                        styleSheet + "</styleSheet>"});
}

// Replaces the whole body of worksheet number sheet, counted from 1, with the given XML; nothing
// changes if no such part exists.
void setWorksheet(Parts& parts, int sheet, const std::string& worksheet) {
  for (auto& [name, data] : parts)
    if (name == "xl/worksheets/sheet" + std::to_string(sheet) + ".xml")
      data = std::string("<worksheet xmlns=\"") + kMain + "\">" + worksheet + "</worksheet>";
}

std::string xlsxOf(const std::vector<std::pair<std::string, std::string>>& sheets,
                   const std::string& sharedStrings) {
  return zipOf(xlsxParts(sheets, sharedStrings));
}

}  // namespace sheetread::testing
