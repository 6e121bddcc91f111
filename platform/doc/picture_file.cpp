/*
 * Checks picture files and reads their kind and display size for embedding. readPicture caps the
 * file size, reads the file whole, requires wholePicture and then calls pictureOf. wholePicture
 * walks every PNG chunk or JPEG segment to reject damage. pictureOf reads only the header, the
 * pHYs chunk or JFIF density, and the first JPEG frame header. Pixel sizes become EMU at the
 * recorded density.
 */
#include "platform/doc/picture_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <zlib.h>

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

// 200 pixels at 96 dpi give 200 × 914400 / 96 = 1905000 EMU. Densities outside 10 to 10000, NaN
// included, fall back to 96.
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
  // Each chunk is its data framed by 12 bytes of length, type and checksum; the walk stops at
  // image data, at the end chunk or at a length that overruns.
  for (std::size_t at = 8; at + 12 <= s.size();) {
    const std::uint32_t len = be32(s, at);
    if (len > s.size() - at - 12) break;
    const std::string_view type = s.substr(at + 4, 4);
    if (type == "IDAT" || type == "IEND") break;
    // pHYs data holds x and y per unit, then the unit byte at data offset 8; 3780 pixels a metre ×
    // 0.0254 gives 96.012 dots an inch.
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
  // Starts at the marker after FF D8. A segment is FF, a marker byte and a 2-byte length that
  // counts itself, so the body is len - 2 bytes and the next segment starts 2 + len on.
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
    // JFIF body: units at 7, x and y densities at 8 and 10. Unit 1 is taken as is, unit 2 is per
    // centimetre and scaled by 2.54, and any other unit keeps 96.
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
    // The codes C0 to CF, less C4, C8 and CC, count as frame headers; the first one found gives
    // the size.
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

bool refuse(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

// Chunk by chunk: each whole, its checksum matching, IHDR first and valid, the palette where the
// colour type needs one, the image data in one run of IDAT chunks, IEND last.
bool wholePng(std::string_view s, std::string& error) {
  constexpr std::size_t kSignature = 8;
  bool header = false, palette = false, data = false, dataEnded = false;
  int colorType = -1;
  for (std::size_t at = kSignature;;) {
    // This subtraction cannot wrap: each step below is bounded by the length check, so `at` never
    // passes the end.
    if (s.size() - at < 12) return refuse(error, "the PNG file is cut short");
    const std::uint32_t len = be32(s, at);
    // The PNG format limits lengths to 2^31 - 1, and the data must also leave room for its
    // checksum.
    if (len > 0x7FFFFFFFu || len > s.size() - at - 12)
      return refuse(error, "the PNG file is cut short");
    const std::string_view type = s.substr(at + 4, 4);
    for (char c : type)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return refuse(error, "the PNG file is damaged (a chunk has no valid type)");
    const auto* typeAndData = reinterpret_cast<const Bytef*>(s.data() + at + 4);
    // The checksum covers type and data, len + 4 bytes, and follows the data.
    if (::crc32(::crc32(0L, Z_NULL, 0), typeAndData, len + 4) != be32(s, at + 8 + len))
      return refuse(error, "the PNG file is damaged (a chunk checksum does not match)");
    const std::string_view body = s.substr(at + 8, len);
    if (!header) {
      if (type != "IHDR" || len != 13)
        return refuse(error, "the PNG file is damaged (it does not begin with its header)");
      // Depth is at 8 and colour type at 9; compression and filter are at 10 and 11 (both 0), and
      // interlace is at 12 (0 or 1).
      const int depth = static_cast<unsigned char>(body[8]);
      colorType = static_cast<unsigned char>(body[9]);
      // An unknown colour type fits no depth.
      const bool depthFits =
          (colorType == 0 &&
           (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
          (colorType == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
          ((colorType == 2 || colorType == 4 || colorType == 6) && (depth == 8 || depth == 16));
      if (!depthFits || body[10] != 0 || body[11] != 0 || static_cast<unsigned char>(body[12]) > 1)
        return refuse(error, "the PNG file is damaged (its header is not valid)");
      header = true;
    } else if (type == "IHDR") {
      return refuse(error, "the PNG file is damaged (it has two headers)");
    } else if (type == "PLTE") {
      // A palette must come before any image data and hold 1 to 256 three-byte entries: 768 is 256
      // × 3.
      if (data || len == 0 || len % 3 != 0 || len > 768)
        return refuse(error, "the PNG file is damaged (its palette is not valid)");
      palette = true;
    } else if (type == "IDAT") {
      if (dataEnded)
        return refuse(error, "the PNG file is damaged (its image data is not in one piece)");
      data = true;
    } else if (type == "IEND") {
      if (!data) return refuse(error, "the PNG file holds no image data");
      if (colorType == 3 && !palette) return refuse(error, "the PNG file has no palette");
      // Whatever follows the end chunk is not part of the picture and is not read.
      return true;
    } else if (data) {
      dataEnded = true;
    }
    at += 12 + len;
  }
}

// Segment by segment to the first scan, one frame header before it; then the entropy-coded data
// (and the tables or further scans of a progressive file) up to the end marker.
bool wholeJpeg(std::string_view s, std::string& error) {
  bool frame = false;
  std::size_t at = 2;
  for (;;) {
    if (at + 2 > s.size()) return refuse(error, "the JPEG file is cut short");
    if (static_cast<unsigned char>(s[at]) != 0xFF)
      return refuse(error, "the JPEG file is damaged (a marker is missing)");
    const auto marker = static_cast<unsigned char>(s[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) {
      if (!frame) return refuse(error, "the JPEG file holds no image");
      return true;
    }
    // A second start marker, a stuffed zero or a restart marker cannot begin a segment.
    if (marker == 0xD8 || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7))
      return refuse(error, "the JPEG file is damaged (a marker is out of place)");
    if (at + 4 > s.size()) return refuse(error, "the JPEG file is cut short");
    const std::uint32_t len = be16(s, at + 2);
    if (len < 2) return refuse(error, "the JPEG file is damaged (a segment has no valid length)");
    if (at + 2 + len > s.size()) return refuse(error, "the JPEG file is cut short");
    const std::string_view body = s.substr(at + 4, len - 2);
    const bool isFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      if (frame) return refuse(error, "the JPEG file is damaged (it has two frame headers)");
      if (body.size() < 6) return refuse(error, "the JPEG file is damaged (a bad frame header)");
      const int precision = static_cast<unsigned char>(body[0]);
      const std::size_t components = static_cast<unsigned char>(body[5]);
      // After the 6-byte prefix each component takes 3 bytes: id, sampling (each nibble 1 to 4)
      // and a table up to 3. Three components make a 15-byte body.
      bool ok = precision >= 2 && precision <= 16 && be16(body, 1) != 0 && be16(body, 3) != 0 &&
                components >= 1 && components <= 4 && body.size() == 6 + 3 * components;
      for (std::size_t c = 0; ok && c < components; ++c) {
        const int sampling = static_cast<unsigned char>(body[7 + 3 * c]);
        const int table = static_cast<unsigned char>(body[8 + 3 * c]);
        ok = (sampling >> 4) >= 1 && (sampling >> 4) <= 4 && (sampling & 15) >= 1 &&
             (sampling & 15) <= 4 && table <= 3;
      }
      if (!ok) return refuse(error, "the JPEG file is damaged (a bad frame header)");
      frame = true;
    }
    at += 2 + len;
    // Other segments are passed over whole; only a scan is followed by coded data.
    if (marker != 0xDA) continue;
    // A scan: its header, then coded data in which 0xFF is followed by 0 (a data byte) or a
    // restart marker; any other marker ends the scan.
    const std::size_t selectors = body.empty() ? 0 : static_cast<unsigned char>(body[0]);
    // The body is a count, 2 bytes per selector and 3 more, so 3 selectors make 10 bytes.
    if (!frame || selectors < 1 || selectors > 4 || body.size() != 4 + 2 * selectors)
      return refuse(error, "the JPEG file is damaged (a bad scan header)");
    for (;;) {
      const std::size_t ff = s.find('\xFF', at);
      if (ff == std::string_view::npos || ff + 1 >= s.size())
        return refuse(error, "the JPEG file is cut short");
      const auto next = static_cast<unsigned char>(s[ff + 1]);
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        at = ff + 2;
        continue;
      }
      // The outer loop takes the marker from here: it skips FF fill and may meet more tables and
      // scans before the end marker.
      at = ff;
      break;
    }
  }
}

}  // namespace

bool wholePicture(std::string_view bytes, std::string& error) {
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return wholePng(bytes, error);
  if (bytes.starts_with("\xFF\xD8")) return wholeJpeg(bytes, error);
  return refuse(error, "it is not a PNG or JPEG picture");
}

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
  // A directory or other non-regular file fails here too.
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
  // A size other than the one just read means the read failed or the file changed meanwhile.
  if (in.bad() || bytes.size() != size) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  if (!wholePicture(bytes, error)) return std::nullopt;
  return pictureOf(std::move(bytes), error);
}

}  // namespace doc
