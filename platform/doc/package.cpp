#include "platform/doc/package.h"

#include <zip.h>

#include <memory>

namespace doc {

namespace {

struct SourceFree {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};

std::string zipError(zip_error_t* e) {
  std::string text = zip_error_strerror(e);
  zip_error_fini(e);
  return text;
}

}  // namespace

std::optional<std::string> zipParts(const Parts& parts, std::string& error) {
  // Built in memory so that the file itself is written in one piece by the caller, who has
  // already claimed its name.
  zip_error_t ze;
  zip_error_init(&ze);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &ze));
  if (!buffer) {
    error = zipError(&ze);
    return std::nullopt;
  }
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &ze);
  if (!archive) {
    zip_source_free(buffer.get());  // drop the reference kept for the archive
    error = zipError(&ze);
    return std::nullopt;
  }
  for (const auto& [name, data] : parts) {
    zip_source_t* src = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (!src || zip_file_add(archive, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      if (src) zip_source_free(src);
      error = zip_strerror(archive);
      zip_discard(archive);
      return std::nullopt;
    }
  }
  if (zip_close(archive) < 0) {
    error = zip_strerror(archive);
    zip_discard(archive);
    return std::nullopt;
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(buffer.get(), &st) < 0 || zip_source_open(buffer.get()) < 0) {
    error = zip_error_strerror(zip_source_error(buffer.get()));
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (got < 0 || static_cast<std::size_t>(got) != bytes.size()) {
    error = "short read of the archive buffer";
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> docxBytes(const Document& document, std::string& error) {
  return zipParts(docxParts(document), error);
}

std::string docxContent(const Document& document) {
  std::string content;
  for (const auto& [name, data] : docxParts(document)) {
    content += name;
    content += '\0';
    content += data;
    content += '\0';
  }
  return content;
}

}  // namespace doc
