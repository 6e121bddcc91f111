/*
 * Reads a .docx in two ways for the end-to-end tests. readDocxOurselves unzips word/document.xml
 * with libzip and selects the body's paragraphs with a pugixml XPath query. It turns each
 * paragraph into Windows-1252 text plus its count of page breaks. readDocxWithPythonDocx runs the
 * WORD_DOCX_DUMP script under /usr/bin/python3 into a dump file beside the document and sorts its
 * lines by their first field. docxContentLines runs WORD_CONTENT_DUMP and keeps the printed lines
 * as they are.
 */
#include "tests/e2e/docx_read.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "platform/text/cp1252.h"
#include "tests/e2e/xlsx_dump.h"

namespace e2e {

std::ostream& operator<<(std::ostream& os, const DocParagraph& p) {
  // Text is printed in UTF-8 so that failure messages show readable names.
  return os << "[" << p.breaks << "] \"" << text::toUtf8(p.text) << "\"";
}

std::vector<std::string> paragraphTexts(const std::vector<DocParagraph>& paragraphs) {
  std::vector<std::string> out;
  for (const DocParagraph& p : paragraphs) out.push_back(p.text);
  return out;
}

std::vector<DocParagraph> readDocxOurselves(const std::string& path) {
  std::vector<DocParagraph> out;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return out;
  zip_stat_t st;
  std::string xml;
  if (zip_stat(archive, "word/document.xml", 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(archive, "word/document.xml", 0)) {
      // The buffer is sized from the entry's stat and then cut to what zip_fread returned. A
      // negative result leaves it empty, which fails to parse and gives no paragraphs.
      xml.resize(st.size);
      xml.resize(
          static_cast<std::size_t>(std::max<zip_int64_t>(0, zip_fread(f, xml.data(), st.size))));
      zip_fclose(f);
    }
  }
  zip_close(archive);
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return out;
  // Only paragraphs directly under the body match, so paragraphs inside tables are left out. The
  // text of every w:t in one paragraph is joined in document order.
  for (const pugi::xpath_node& p : doc.select_nodes("//w:body/w:p")) {
    DocParagraph para;
    for (const pugi::xpath_node& t : p.node().select_nodes(".//w:t"))
      para.text += text::fromUtf8(t.node().text().get());
    // Only w:br elements of type page are counted; plain line breaks are not.
    para.breaks = static_cast<int>(p.node().select_nodes(".//w:br[@w:type='page']").size());
    out.push_back(para);
  }
  return out;
}

std::optional<DocxDump> readDocxWithPythonDocx(const std::string& path, std::string& why) {
  if (!std::filesystem::exists("/usr/bin/python3")) {
    why = "/usr/bin/python3 is not installed";
    return std::nullopt;
  }
  const std::string dump = path + ".dump.txt";
  const int rc =
      runCommand("/usr/bin/python3 '" WORD_DOCX_DUMP "' '" + path + "' >'" + dump + "' 2>&1");
  // 127 is the shell's status for a command it cannot run. Both it and 77 are reported as
  // python-docx being unavailable and give nullopt.
  if (rc == 77 || rc == 127) {
    why = "python3-docx is not installed for /usr/bin/python3";
    return std::nullopt;
  }
  DocxDump out;
  std::ifstream in(dump, std::ios::binary);
  // Any other failure returns a dump rather than nullopt, with the script's merged output in why,
  // so callers must also check why.
  if (rc != 0) {
    std::stringstream ss;
    ss << in.rdbuf();
    why = "python-docx failed: " + ss.str();
    return out;
  }
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> f = dumpFields(line);
    for (std::string& field : f) field = unescapeDumpField(field);
    if (f.empty()) continue;
    if (f[0] == "page") {
      out.page.assign(f.begin() + 1, f.end());
    } else if ((f[0] == "header" || f[0] == "footer") && f.size() > 1) {
      // Only the text field is converted to Windows-1252; font, size and the other fields stay as
      // printed.
      f[1] = text::fromUtf8(f[1]);
      (f[0] == "header" ? out.header : out.footer).emplace_back(f.begin() + 1, f.end());
    } else if (f[0] == "para" && f.size() >= 3) {
      out.paragraphs.push_back({std::atoi(f[1].c_str()), text::fromUtf8(f[2])});
      // A paragraph without a format field still pushes an empty string, which keeps formats
      // index-aligned with paragraphs. atoi yields 0 for a break count that is not a number.
      out.formats.push_back(f.size() > 3 ? f[3] : std::string());
    }
  }
  return out;
}

std::vector<std::string> docxContentLines(const std::string& path, std::string& why) {
  if (!std::filesystem::exists("/usr/bin/python3")) {
    why = "/usr/bin/python3 is not installed";
    return {};
  }
  std::string out;
  const int rc = runCommand("/usr/bin/python3 '" WORD_CONTENT_DUMP "' '" + path + "' 2>&1", &out);
  if (rc == 77 || rc == 127) {
    why = "python3-docx is not installed for /usr/bin/python3";
    return {};
  }
  if (rc != 0) {
    why = "python-docx could not read " + path + ": " + out;
    return {};
  }
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace e2e
