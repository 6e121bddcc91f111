/*
 * Builds a document's .docx archive with libzip, either into a file prepared by the output service
 * or into a memory buffer, and hashes the same parts without building an archive. packParts gives
 * each part a function source with its own Streamed state. That state compresses the part when
 * first needed, answers libzip's stat with sizes and checksum, streams the compressed bytes and
 * drops them on close. No part is read before zip_close, so the parts must outlive that call.
 */
#include "platform/doc/package.h"

#include <zip.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <new>
#include <optional>

#include "platform/doc/deflated_part.h"
#include "platform/doc/docx_parts.h"

namespace doc {

namespace {

// The state of one part's source while the archive reads it.
struct Streamed {
  // Points into the vector given to packParts, which outlives zip_close, the last time the
  // callbacks read it.
  const Part* part;
  std::filesystem::path folder;  // where its compressed text is kept aside; empty: in memory
  std::unique_ptr<DeflatedPart> data;
  zip_uint64_t at = 0;
  std::optional<zip_stat_t> stat;  // kept once known: the archive may ask after the copy
  // Set by the callbacks and handed to libzip on ZIP_SOURCE_ERROR; finalised on ZIP_SOURCE_FREE.
  zip_error_t error;
};

// Compresses the part only when no compressed text is held, on whichever of open or stat needs it
// first; a failed write is reported as ZIP_ER_WRITE with errno, and `why` is not passed on.
bool ensureDeflated(Streamed& s) {
  if (s.data) return true;
  auto data = std::make_unique<DeflatedPart>();
  std::string why;
  if (!data->write(*s.part, s.folder, why)) {
    zip_error_set(&s.error, ZIP_ER_WRITE, errno);
    return false;
  }
  s.data = std::move(data);
  return true;
}

// Every callback answers through libzip, which is C: nothing may be thrown across it.
zip_int64_t partSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  // The state belongs to this source from packParts on, and ZIP_SOURCE_FREE deletes it.
  auto& s = *static_cast<Streamed*>(state);
  try {
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        if (!ensureDeflated(s)) return -1;
        s.at = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        const std::int64_t n = s.data->read(s.at, static_cast<char*>(data), len);
        if (n < 0) {
          zip_error_set(&s.error, ZIP_ER_READ, errno);
          return -1;
        }
        s.at += static_cast<zip_uint64_t>(n);
        return n;
      }
      case ZIP_SOURCE_CLOSE:
        // Each part is read once: its compressed text is not kept past its entry.
        s.data.reset();
        return 0;
      case ZIP_SOURCE_STAT: {
        // With the answer cached, a stat after close does not compress the part again.
        if (!s.stat) {
          if (!ensureDeflated(s)) return -1;
          zip_stat_t st;
          zip_stat_init(&st);
          st.size = s.data->size();
          st.comp_size = s.data->compressedSize();
          st.comp_method = ZIP_CM_DEFLATE;
          st.crc = s.data->crc();
          st.mtime = std::time(nullptr);
          st.valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                      ZIP_STAT_MTIME;
          s.stat = st;
        }
        *static_cast<zip_stat_t*>(data) = *s.stat;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.error, data, len);
      case ZIP_SOURCE_FREE:
        zip_error_fini(&s.error);
        delete &s;
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        // Any command outside this set that reaches the switch is answered as an internal error.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
      default:
        zip_error_set(&s.error, ZIP_ER_INTERNAL, 0);
        return -1;
    }
  } catch (const std::bad_alloc&) {
    zip_error_set(&s.error, ZIP_ER_MEMORY, 0);
  } catch (...) {
    zip_error_set(&s.error, ZIP_ER_INTERNAL, 0);
  }
  // Only the catch blocks reach here: an exception becomes -1, with its error kept for
  // ZIP_SOURCE_ERROR.
  return -1;
}

// Adds every part to the archive and closes it (which writes it); on failure the archive is
// discarded and `error` says why. The parts' compressed texts are kept aside in `folder`
// (empty: in memory).
bool packParts(zip_t* archive, const std::vector<Part>& parts, const std::filesystem::path& folder,
               std::string& error) {
  for (const Part& part : parts) {
    auto* state = new Streamed{&part, folder, nullptr, 0, std::nullopt, {}};
    zip_error_init(&state->error);
    zip_source_t* src = zip_source_function(archive, partSource, state);
    // Without a source nothing owns the state, so it is released here.
    if (!src) {
      zip_error_fini(&state->error);
      delete state;
    }
    const zip_int64_t index =
        src ? zip_file_add(archive, part.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    // A source libzip did not take is still ours to free; freeing it runs FREE, which deletes its
    // state.
    if (index < 0 && src) zip_source_free(src);
    // The entry keeps the part's own deflated text: no compression is set on it.
    if (index < 0) {
      error = zip_strerror(archive);
      zip_discard(archive);
      return false;
    }
  }
  // The sources are opened, read and closed here, entry by entry; a failing callback makes the
  // close fail.
  if (zip_close(archive) < 0) {
    error = zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

std::string zipError(zip_error_t* e) {
  std::string text = zip_error_strerror(e);
  zip_error_fini(e);
  return text;
}

struct SourceFree {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};

}  // namespace

output::Fill docxFill(const Document& document) {
  // The document is held by reference, and the compressed texts are kept in the temporary file's
  // folder rather than in memory.
  return [&document](const output::Temporary& file, std::string& detail) {
    int code = 0;
    zip_t* archive = zip_open(file.path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, code);
      detail = zipError(&ze);
      return false;
    }
    return packParts(archive, docxPartWriters(document),
                     std::filesystem::path(file.path).parent_path(), detail);
  };
}

bool saveDocx(const std::filesystem::path& target, const Document& document, std::string& error) {
  const output::Outcome out = output::replaceFile(target, docxFill(document));
  if (!out) error = out.failure->message();
  return out.ok();
}

std::optional<std::string> docxBytes(const Document& document, std::string& error) {
  zip_error_t ze;
  zip_error_init(&ze);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &ze));
  if (!buffer) {
    error = zipError(&ze);
    return std::nullopt;
  }
  // zip_open_from_source takes one reference on success, so an extra one is kept here to read the
  // buffer after the archive is closed and freed.
  zip_source_keep(buffer.get());
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &ze);
  if (!archive) {
    zip_source_free(buffer.get());  // drop the reference kept for the archive
    error = zipError(&ze);
    return std::nullopt;
  }
  // An empty folder keeps the compressed texts in memory; on failure packParts has already
  // discarded the archive.
  if (!packParts(archive, docxPartWriters(document), {}, error)) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  // The closed archive now fills the buffer: stat gives its size and a single read takes all of
  // it.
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

std::string docxContent(const Document& document) {
  // Two independent 64-bit hashes over every part's name and text.
  std::uint64_t a = 14695981039346656037ull, b = 0x243F6A8885A308D3ull;
  auto feed = [&](std::string_view bytes) {
    for (const char c : bytes) {
      const auto u = static_cast<unsigned char>(c);
      a = (a ^ u) * 1099511628211ull;
      // Adding one makes zero bytes change b too; the shift folds high bits back down.
      b = (b + u + 1) * 0x9E3779B97F4A7C15ull;
      b ^= b >> 29;
    }
  };
  std::string piece;
  for (const Part& part : docxPartWriters(document)) {
    feed(part.name);
    // The zero byte after the name keeps "ab"+"c" and "a"+"bc" apart; the one after the text does
    // the same between parts.
    feed(std::string_view("\0", 1));
    const std::unique_ptr<PartWriter> writer = part.open();
    for (piece.clear(); writer->next(piece); piece.clear()) feed(piece);
    feed(std::string_view("\0", 1));
  }
  std::string digest;
  // 16 bytes: a then b, each with its low byte first.
  for (const std::uint64_t h : {a, b})
    for (int shift = 0; shift < 64; shift += 8) digest += static_cast<char>(h >> shift);
  return digest;
}

}  // namespace doc
