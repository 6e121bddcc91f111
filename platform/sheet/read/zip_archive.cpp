/*
 * Wraps libzip to open a ZIP package held in memory and read its parts out whole. The constructor
 * opens the archive over the caller's bytes without copying or freeing them. read() finds a part
 * by name regardless of case and checks its declared size against a limit drawn from its packed
 * size. It then reads in 64 KiB chunks and checks that limit again as the data arrives.
 */
#include "platform/sheet/read/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <string>

namespace sheetread {

struct ZipArchive::Handle {
  zip_t* zip = nullptr;
};

ZipArchive::ZipArchive(std::string_view bytes) : handle_(std::make_unique<Handle>()) {
  zip_error_t err;
  zip_error_init(&err);
  // Passing 0 as freep means libzip never frees the caller's bytes.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (source) {
    handle_->zip = zip_open_from_source(source, ZIP_RDONLY, &err);
    // After a failed open the source still has to be freed, so it is freed here.
    if (!handle_->zip) zip_source_free(source);
  }
  if (!handle_->zip) {
    std::string reason = zip_error_strerror(&err);
    zip_error_fini(&err);
    throw ZipError{"not a readable ZIP package (" + reason + ")"};
  }
  zip_error_fini(&err);
}

ZipArchive::~ZipArchive() {
  // zip_discard closes the archive without writing anything back.
  if (handle_->zip) zip_discard(handle_->zip);
}

std::optional<std::string> ZipArchive::read(const std::string& name, std::size_t limit,
                                            std::uint64_t ratio) const {
  const zip_int64_t index = zip_name_locate(handle_->zip, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(handle_->zip, static_cast<zip_uint64_t>(index), 0, &st) != 0)
    throw ZipError{"the part " + name + " cannot be opened"};
  const std::uint64_t packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
  // Stored parts unpack to their own size; a tiny part may be all padding.
  const std::uint64_t byRatio =
      packed != 0 && ratio > UINT64_MAX / packed ? UINT64_MAX : packed * ratio;
  // The allowance is never below 65536 nor above limit, so a 100-byte part at ratio 100 may still
  // unpack to 65536 bytes.
  const std::uint64_t allowed =
      std::min<std::uint64_t>(limit, std::max<std::uint64_t>(byRatio, 1 << 16));
  const auto tooLarge = [&] {
    return ZipError{"the part " + name + " unpacks to more than " +
                    std::to_string(allowed == limit ? limit : allowed) + " bytes" +
                    (allowed < limit ? " (" + std::to_string(ratio) + " times its packed size)"
                                     : std::string())};
  };
  // The declared size is checked up front only when libzip reports one.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > allowed) throw tooLarge();
  zip_file_t* file = zip_fopen_index(handle_->zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) throw ZipError{"the part " + name + " cannot be opened"};
  // Grown as the data arrives: the sizes the package declares are not to be trusted.
  std::string out;
  char buffer[65536];
  zip_int64_t got;
  while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
    if (out.size() + static_cast<std::size_t>(got) > allowed) {
      zip_fclose(file);
      throw tooLarge();
    }
    out.append(buffer, static_cast<std::size_t>(got));
  }
  zip_fclose(file);
  // A negative result from the last zip_fread means the part could not be read to its end.
  if (got < 0) throw ZipError{"the part " + name + " is damaged"};
  return out;
}

}  // namespace sheetread
