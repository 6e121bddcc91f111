#pragma once
// Small .docx packages built in memory for the reader's tests: a body (the XML inside
// <w:body>) and any parts to add or replace.
#include <zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace doctest {

inline std::string slurpFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string zipOf(const std::map<std::string, std::string>& parts) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_source_keep(buffer);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
  for (const auto& [name, data] : parts)
    zip_file_add(z, name.c_str(), zip_source_buffer(z, data.data(), data.size(), 0), 0);
  zip_close(z);
  zip_stat_t st;
  zip_source_stat(buffer, &st);
  std::string bytes(st.size, '\0');
  zip_source_open(buffer);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&ze);
  return bytes;
}

inline constexpr const char* kWordNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

inline std::map<std::string, std::string> docxPackage(const std::string& body,
                                                      const std::string& styles = "") {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::map<std::string, std::string> parts;
  parts["_rels/.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel +
      "officeDocument\" Target=\"word/document.xml\"/>"
      "</Relationships>";
  parts["word/_rels/document.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel +
      "styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"" +
      rel +
      "header\" Target=\"header1.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"" +
      rel +
      "settings\" Target=\"/word/settings.xml\"/>"
      "</Relationships>";
  parts["word/document.xml"] =
      std::string("<w:document ") + kWordNs + "><w:body>" + body + "</w:body></w:document>";
  parts["word/styles.xml"] = std::string("<w:styles ") + kWordNs + ">" + styles + "</w:styles>";
  return parts;
}

}  // namespace doctest
