#include "platform/doc/picture_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace doc {

namespace {

constexpr std::uintmax_t kMaxPictureFile = 64u << 20;
constexpr std::int64_t kEmuPerInch = 914400;
constexpr double kDefaultDpi = 96;
constexpr std::uint32_t kMaxSide = 100000;  // pixels

std::uint32_t be16(std::string_view s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 8) |
         static_cast<unsigned char>(s[at + 1]);
}

std::uint32_t be32(std::string_view s, std::size_t at) {
  return (be16(s, at) << 16) | be16(s, at + 2);
}

std::int64_t emu(std::uint32_t pixels, double dpi) {
  if (!(dpi >= 10 && dpi <= 10000)) dpi = kDefaultDpi;  // nonsense densities are not trusted
  return std::llround(pixels * static_cast<double>(kEmuPerInch) / dpi);
}

std::optional<Picture> png(std::string_view s, std::string& error) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (s.size() < 33 || s.substr(12, 4) != "IHDR") {
    error = "the PNG file is damaged";
    return std::nullopt;
  }
  const std::uint32_t w = be32(s, 16), h = be32(s, 20);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
    error = "the PNG file gives no usable size";
    return std::nullopt;
  }
  double dpiX = kDefaultDpi, dpiY = kDefaultDpi;
  for (std::size_t at = 8; at + 12 <= s.size();) {
    const std::uint32_t len = be32(s, at);
    if (len > s.size() - at - 12) break;
    const std::string_view type = s.substr(at + 4, 4);
    if (type == "IDAT" || type == "IEND") break;
    if (type == "pHYs" && len >= 9 && s[at + 16] == 1) {  // unit 1: pixels per metre
      dpiX = be32(s, at + 8) * 0.0254;
      dpiY = be32(s, at + 12) * 0.0254;
    }
    at += 12 + len;
  }
  Picture p;
  p.extension = "png";
  p.contentType = "image/png";
  p.widthEmu = emu(w, dpiX);
  p.heightEmu = emu(h, dpiY);
  return p;
}

std::optional<Picture> jpeg(std::string_view s, std::string& error) {
  double dpiX = kDefaultDpi, dpiY = kDefaultDpi;
  for (std::size_t at = 2; at + 4 <= s.size();) {
    if (static_cast<unsigned char>(s[at]) != 0xFF) break;
    const auto marker = static_cast<unsigned char>(s[at + 1]);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const std::uint32_t len = be16(s, at + 2);
    if (len < 2 || at + 2 + len > s.size()) break;
    const std::string_view body = s.substr(at + 4, len - 2);
    if (marker == 0xE0 && body.size() >= 12 && body.substr(0, 5) == std::string_view("JFIF\0", 5)) {
      const int units = static_cast<unsigned char>(body[7]);
      const double x = be16(body, 8), y = be16(body, 10);
      if (units == 1) {
        dpiX = x;
        dpiY = y;
      } else if (units == 2) {
        dpiX = x * 2.54;
        dpiY = y * 2.54;
      }
    }
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && body.size() >= 5) {
      const std::uint32_t h = be16(body, 1), w = be16(body, 3);
      if (w == 0 || h == 0) break;
      Picture p;
      p.extension = "jpeg";
      p.contentType = "image/jpeg";
      p.widthEmu = emu(w, dpiX);
      p.heightEmu = emu(h, dpiY);
      return p;
    }
    if (marker == 0xDA) break;  // the image data starts before any frame header: damaged
    at += 2 + len;
  }
  error = "the JPEG file is damaged";
  return std::nullopt;
}

}  // namespace

std::optional<Picture> pictureOf(std::string bytes, std::string& error) {
  std::optional<Picture> p;
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) {
    p = png(bytes, error);
  } else if (bytes.starts_with("\xFF\xD8\xFF")) {
    p = jpeg(bytes, error);
  } else {
    error = "it is not a PNG or JPEG picture";
  }
  if (p) p->bytes = std::move(bytes);
  return p;
}

std::optional<Picture> readPicture(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  if (size > kMaxPictureFile) {
    error = "the file is too large";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || bytes.size() != size) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  return pictureOf(std::move(bytes), error);
}

}  // namespace doc
