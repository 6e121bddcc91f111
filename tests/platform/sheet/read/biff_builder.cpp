/*
 * Produces the bytes of small binary workbooks for the reader tests. The little-endian helpers
 * feed record, which frames each BIFF record, and workbookStream joins a globals substream,
 * holding one sheet entry per sheet, with each sheet's own BOF-to-EOF substream. compoundFile then
 * wraps named streams in a compound file image with a single allocation-table sector: streams
 * under 4096 bytes go to the mini stream in 64-byte pieces, larger ones to regular 512-byte
 * sectors. It also reports where each stream starts, so tests can damage chains with setFat and
 * put32. Sector k sits at file offset 512 * (k + 1), right after the 512-byte header.
 */
#include "biff_builder.h"

#include <bit>
#include <stdexcept>

namespace sheetread::testing {

// Keeps only the low two bytes of v, low byte first, so le16(70000) equals le16(4464).
std::string le16(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string le32(std::uint32_t v) {
  return le16(v & 0xFFFF) + le16(v >> 16);
}
std::string f64(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  return le32(static_cast<std::uint32_t>(bits)) + le32(static_cast<std::uint32_t>(bits >> 32));
}

// Record frame: 2-byte type, 2-byte data length, then the data; a length above 65535 wraps inside
// le16.
std::string record(std::uint16_t type, std::string_view data) {
  return le16(type) + le16(static_cast<std::uint32_t>(data.size())) + std::string(data);
}

std::string cellHead(int row, int col) {
  return le16(row) + le16(col) + le16(15);
}

// For wide strings chars already holds two bytes per character, so the count is half its size (6
// bytes give 3). The byte after the count is 1 for wide and 0 otherwise.
std::string xlString(std::string_view chars, bool wide) {
  const std::size_t count = wide ? chars.size() / 2 : chars.size();
  return le16(static_cast<std::uint32_t>(count)) + std::string(1, wide ? '\x01' : '\x00') +
         std::string(chars);
}

std::string wideChars(std::u16string_view units) {
  std::string s;
  for (char16_t u : units) s += le16(u);
  return s;
}

namespace {

// offsets gives each sheet's BOF position in the stream; its values never change the size of the
// result.
std::string globalsPart(const std::vector<SheetSpec>& sheets, std::string_view globals,
                        std::uint16_t version, const std::vector<std::uint32_t>& offsets) {
  std::string s = record(0x0809, le16(version) + le16(0x0005) + std::string(12, '\0'));
  s += globals;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const SheetSpec& sh = sheets[i];
    // Sheet entry: 4-byte BOF offset, a zero byte, the sheet kind, the name length as one byte, a
    // zero flag for one-byte characters, then the name.
    s += record(0x0085, le32(offsets[i]) + std::string(1, '\0') +
                            std::string(1, static_cast<char>(sh.kind)) +
                            std::string(1, static_cast<char>(sh.name.size())) +
                            std::string(1, '\0') + sh.name);
  }
  return s + record(0x000A, "");
}

}  // namespace

std::string workbookStream(const std::vector<SheetSpec>& sheets, std::string_view globals,
                           std::uint16_t version) {
  // The first pass with zero offsets only measures the globals, whose size does not depend on
  // them. One sheet named A with no globals gives 20 + 13 + 4 = 37 bytes.
  std::vector<std::uint32_t> offsets(sheets.size(), 0);
  std::uint32_t at =
      static_cast<std::uint32_t>(globalsPart(sheets, globals, version, offsets).size());
  std::string body;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    offsets[i] = at + static_cast<std::uint32_t>(body.size());
    // Type field of the sheet's BOF: 0x0020 for charts (kind 2), 0x0010 otherwise.
    const std::uint16_t dt = sheets[i].kind == 2 ? 0x0020 : 0x0010;
    body += record(0x0809, le16(version) + le16(dt) + std::string(12, '\0'));
    body += sheets[i].records;
    body += record(0x000A, "");
  }
  return globalsPart(sheets, globals, version, offsets) + body;
}

// at must not exceed bytes.size(); if fewer than four bytes follow at, the string grows.
void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  bytes.replace(at, 4, le32(v));
}

namespace {

constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;

// Pads with zero bytes up to a multiple of unit, so 100 bytes at unit 64 become 128; an empty
// string stays empty.
std::string pad(std::string s, std::size_t unit) {
  s.resize((s.size() + unit - 1) / unit * unit, '\0');
  return s;
}

// A 128-byte entry: the name in two-byte units, its byte length counting a 2-byte terminator, the
// type, a byte set to 1, no left sibling, then right sibling, child, first sector and size.
std::string dirEntry(std::string_view name, std::uint8_t type, std::uint32_t child,
                     std::uint32_t right, std::uint32_t start, std::uint32_t size) {
  std::string e(128, '\0');
  for (std::size_t i = 0; i < name.size(); ++i) e[2 * i] = name[i];
  e.replace(0x40, 2, le16(static_cast<std::uint32_t>(2 * name.size() + 2)));
  e[0x42] = static_cast<char>(type);
  e[0x43] = 1;
  e.replace(0x44, 4, le32(kFree));
  e.replace(0x48, 4, le32(right));
  e.replace(0x4C, 4, le32(child));
  e.replace(0x74, 4, le32(start));
  e.replace(0x78, 4, le32(size));
  return e;
}

}  // namespace

CompoundImage compoundFile(const std::vector<std::pair<std::string, std::string>>& streams) {
  CompoundImage image;
  std::string mini;
  std::vector<std::uint32_t> miniFat;
  std::vector<std::string> blobs;  // laid out in regular sectors after the FAT sector
  std::vector<int> blobOfStream(streams.size(), -1);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    const std::string& data = streams[i].second;
    if (data.size() < 4096) {
      // first counts the mini pieces of all earlier small streams. A 100-byte stream after one of
      // 70 bytes starts at piece 2 and takes pieces 2 and 3, with table entries 3 and kEnd.
      const auto first = static_cast<std::uint32_t>(mini.size() / 64);
      const std::size_t count = (data.size() + 63) / 64;
      for (std::size_t k = 0; k < count; ++k)
        miniFat.push_back(k + 1 == count ? kEnd : first + static_cast<std::uint32_t>(k) + 1);
      mini += pad(data, 64);
      // An empty stream has no pieces, so it starts at the chain end.
      image.starts.push_back(count ? first : kEnd);
    } else {
      blobOfStream[i] = static_cast<int>(blobs.size());
      blobs.push_back(pad(data, 512));
      image.starts.push_back(0);
    }
  }
  std::string miniFatBytes;
  for (std::uint32_t v : miniFat) miniFatBytes += le32(v);
  // The directory starts as a zeroed placeholder of its final size. This lets sector numbers be
  // assigned before its entries, which need them, are written.
  const std::size_t dirBytes = 128 * (streams.size() + 1);
  // Sector 0 is the allocation table; then directory, mini table, mini stream, big streams.
  std::vector<std::string> layout{pad(std::string(dirBytes, '\0'), 512), pad(miniFatBytes, 512),
                                  pad(mini, 512)};
  for (const std::string& b : blobs) layout.push_back(b);
  std::vector<std::uint32_t> fat{0xFFFFFFFD};
  std::vector<std::uint32_t> startOf;
  // Parts take consecutive sectors in layout order, each chained to the next. An empty part, such
  // as the mini table when every stream is big, gets no sector and starts at kEnd.
  for (const std::string& part : layout) {
    const std::size_t n = part.size() / 512;
    startOf.push_back(n ? static_cast<std::uint32_t>(fat.size()) : kEnd);
    const auto first = static_cast<std::uint32_t>(fat.size());
    for (std::size_t k = 0; k < n; ++k)
      fat.push_back(k + 1 == n ? kEnd : first + static_cast<std::uint32_t>(k) + 1);
  }
  // One 512-byte table sector holds 128 four-byte entries, and every sector, the table's own
  // included, needs one.
  if (fat.size() > 128) throw std::length_error("test workbook too large for one table sector");
  fat.resize(128, kFree);
  // Big streams come after the directory, mini table and mini stream, hence index 3 into startOf.
  for (std::size_t i = 0; i < streams.size(); ++i)
    if (blobOfStream[i] >= 0) image.starts[i] = startOf[3 + blobOfStream[i]];

  std::string dir = dirEntry("Root Entry", 5, streams.empty() ? kFree : 1, kFree, startOf[2],
                             static_cast<std::uint32_t>(mini.size()));
  // Each stream entry names the next one as its right sibling, so the root's child heads a single
  // chain and the last entry has no sibling.
  for (std::size_t i = 0; i < streams.size(); ++i)
    dir += dirEntry(streams[i].first, 2, kFree,
                    i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree,
                    image.starts[i], static_cast<std::uint32_t>(streams[i].second.size()));
  // Same sector count as the placeholder, because dir is exactly dirBytes long.
  layout[0] = pad(dir, 512);

  std::string header(512, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  // Version fields (major 3 at 0x1A), byte-order mark, then sector and mini-sector sizes as powers
  // of two: 2^9 = 512 and 2^6 = 64.
  header.replace(0x18, 2, le16(0x3E));
  header.replace(0x1A, 2, le16(3));
  header.replace(0x1C, 2, le16(0xFFFE));
  header.replace(0x1E, 2, le16(9));
  header.replace(0x20, 2, le16(6));
  put32(header, 0x2C, 1);
  put32(header, 0x30, startOf[0]);
  put32(header, 0x38, 4096);
  put32(header, 0x3C, startOf[1]);
  put32(header, 0x40, static_cast<std::uint32_t>(layout[1].size() / 512));
  // There are no extra list sectors, and of the header's 109 slots only the first names a table
  // sector, sector 0.
  put32(header, 0x44, kEnd);
  for (std::size_t i = 0; i < 109; ++i) put32(header, 0x4C + 4 * i, i == 0 ? 0 : kFree);

  std::string fatBytes;
  for (std::uint32_t v : fat) fatBytes += le32(v);
  image.bytes = header + fatBytes;
  for (const std::string& part : layout) image.bytes += part;
  image.fatSector = 0;
  // This is always sector 1, since the table takes sector 0 and the directory always holds at
  // least the root entry.
  image.dirSector = startOf[0];
  return image;
}

void setFat(CompoundImage& image, std::uint32_t index, std::uint32_t value) {
  put32(image.bytes, 512 * (image.fatSector + 1) + 4 * index, value);
}

}  // namespace sheetread::testing
