/*
 * Finds one named stream in a compound-file container and returns its bytes. The Container
 * constructor checks the header and builds the allocation table from its list of table sectors.
 * stream() then reads the directory chain, matches stream entries by name, and follows the chain
 * of the match, either in the regular table or, for sizes under the cutoff, in the mini stream,
 * which is loaded once on first use. Each damage found throws Failure, and readStream turns that
 * into the error text.
 */
#include "platform/sheet/read/compound_file.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sheet/read/bytes.h"

namespace sheetread::cfb {
namespace {

using bytes::u16;
using bytes::u32;
using bytes::u64;

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kDirEntrySize = 128;
constexpr std::size_t kHeaderDifatEntries = 109;

struct Failure {
  std::string reason;
};

class Container {
 public:
  explicit Container(std::string_view file) : file_(file) {
    if (file.size() < kHeaderSize || file.substr(0, 8) != kMagic)
      throw Failure{"not a compound file"};
    // Only 512-byte (shift 9) and 4096-byte (shift 12) sectors are accepted, and mini sectors must
    // be 64 bytes (shift 6).
    const unsigned shift = u16(file, 0x1E);
    if (shift != 9 && shift != 12) throw Failure{"unsupported sector size"};
    sectorSize_ = std::size_t{1} << shift;
    if (u16(file, 0x20) != 6) throw Failure{"unsupported mini sector size"};
    majorVersion_ = u16(file, 0x1A);
    // Sector 0 begins right after the first sectorSize_ bytes. A 2048-byte file with 512-byte
    // sectors has 2047 / 512 = 3 sectors; a 2049-byte file has 4, and the last of them is only one
    // byte long.
    sectorCount_ = file.size() <= sectorSize_ ? 0 : (file.size() - 1) / sectorSize_;
    miniCutoff_ = u32(file, 0x38);
    loadFat();
  }

  std::optional<std::string> stream(std::string_view name) {
    const std::string dir = chain(u32(file_, 0x30), fat_, std::nullopt);
    const std::size_t entries = dir.size() / kDirEntrySize;
    if (entries == 0) throw Failure{"no directory"};
    const std::string_view root(dir.data(), kDirEntrySize);
    for (std::size_t i = 0; i < entries; ++i) {
      const std::string_view e(dir.data() + i * kDirEntrySize, kDirEntrySize);
      // Only entries of type 2 (streams) are compared, in directory order, so the first match
      // wins. Entry 0 serves as the root, and its chain and size give the mini stream.
      if (e[0x42] != 2 || !nameIs(e, name)) continue;
      const std::uint64_t size = entrySize(e);
      if (size < miniCutoff_) return miniStream(root, u32(e, 0x74), size);
      return chain(u32(e, 0x74), fat_, size);
    }
    return std::nullopt;
  }

 private:
  std::string_view sector(std::uint32_t index) const {
    if (index >= sectorCount_) throw Failure{"sector index outside the file"};
    const std::size_t at = (std::size_t{index} + 1) * sectorSize_;
    return file_.substr(at, sectorSize_);  // the last sector may be cut short
  }

  void loadFat() {
    const std::uint32_t fatSectors = u32(file_, 0x2C);
    if (fatSectors > sectorCount_) throw Failure{"allocation table larger than the file"};
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < kHeaderDifatEntries && ids.size() < fatSectors; ++i)
      ids.push_back(u32(file_, 0x4C + 4 * i));
    // Further table sector numbers sit in their own chain of sectors; each ends with the
    // number of the next one. A visited mark stops a chain that loops.
    std::vector<bool> seen(sectorCount_, false);
    std::uint32_t next = u32(file_, 0x44);
    // Each list sector holds sectorSize_ / 4 - 1 table sector numbers (127 for 512-byte sectors)
    // and keeps the number of the next list sector in its last four bytes.
    const std::size_t perSector = sectorSize_ / 4 - 1;
    while (ids.size() < fatSectors) {
      if (next >= sectorCount_ || seen[next]) throw Failure{"damaged allocation table list"};
      seen[next] = true;
      const std::string_view s = sector(next);
      if (s.size() < sectorSize_) throw Failure{"damaged allocation table list"};
      for (std::size_t i = 0; i < perSector && ids.size() < fatSectors; ++i)
        ids.push_back(u32(s, 4 * i));
      next = u32(s, 4 * perSector);
    }
    fat_.reserve(ids.size() * (sectorSize_ / 4));
    for (std::uint32_t id : ids) {
      const std::string_view s = sector(id);
      for (std::size_t i = 0; i + 4 <= s.size(); i += 4) fat_.push_back(u32(s, i));
    }
  }

  // Follows a chain through `table`; `size`, when known, is how many bytes to keep. Units are
  // regular sectors, or 64-byte pieces of `mini` when that is given.
  std::string chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                    std::optional<std::uint64_t> size, std::string_view* mini = nullptr) const {
    const std::size_t unit = mini ? 64 : sectorSize_;
    const std::size_t limit = mini ? mini->size() : file_.size();
    // The declared size is checked against the bytes available before reserve, so a damaged size
    // cannot ask for more memory than the file holds.
    if (size && *size > limit) throw Failure{"stream larger than the file"};
    std::string out;
    if (size) out.reserve(*size);
    // The marks are indexed by table entry; a chain that comes back to an entry throws instead of
    // looping.
    std::vector<bool> seen(table.size(), false);
    std::uint32_t at = start;
    while (at != kEndOfChain && (!size || out.size() < *size)) {
      if (at >= table.size() || seen[at]) throw Failure{"damaged sector chain"};
      seen[at] = true;
      if (mini) {
        const std::size_t from = std::size_t{at} * unit;
        if (from >= mini->size()) throw Failure{"mini sector outside the mini stream"};
        out.append(mini->substr(from, unit));
      } else {
        out.append(sector(at));
      }
      at = table[at];
    }
    // Whole units overshoot a known size and are trimmed; a chain that ends before the size is
    // reached is damage.
    if (size) {
      if (out.size() < *size) throw Failure{"stream cut short"};
      out.resize(*size);
    }
    return out;
  }

  // The root entry's own chain in the regular table is the mini stream, and the header's mini
  // table chain gives its links. Both are read for the first small stream and kept for the streams
  // that follow.
  std::string miniStream(std::string_view root, std::uint32_t start, std::uint64_t size) {
    if (!miniLoaded_) {
      miniData_ = chain(u32(root, 0x74), fat_, entrySize(root));
      const std::string table = chain(u32(file_, 0x3C), fat_, std::nullopt);
      for (std::size_t i = 0; i + 4 <= table.size(); i += 4) miniFat_.push_back(u32(table, i));
      miniLoaded_ = true;
    }
    std::string_view data(miniData_);
    return chain(start, miniFat_, size, &data);
  }

  std::uint64_t entrySize(std::string_view e) const {
    // Version 3 files may leave garbage in the high half.
    return majorVersion_ == 3 ? u32(e, 0x78) : u64(e, 0x78);
  }

  static bool nameIs(std::string_view e, std::string_view name) {
    // The length is read as bytes, capped at 64, with one 2-byte unit beyond the name, so
    // "Workbook" (8 letters) needs 18. Only A to Z are folded, on both sides.
    const std::size_t bytes = std::min<std::size_t>(u16(e, 0x40), 64);
    if (bytes < 2 || (bytes - 2) / 2 != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const std::uint16_t c = u16(e, 2 * i);
      auto lower = [](unsigned ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; };
      if (lower(c) != lower(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
  }

  std::string_view file_;
  std::size_t sectorSize_ = 512;
  std::size_t sectorCount_ = 0;
  unsigned majorVersion_ = 3;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_;
  bool miniLoaded_ = false;
  std::string miniData_;
  std::vector<std::uint32_t> miniFat_;
};

}  // namespace

std::optional<std::string> readStream(std::string_view file, std::string_view name,
                                      std::string* error) {
  try {
    Container container(file);
    auto found = container.stream(name);
    if (!found && error) *error = "the file holds no \"" + std::string(name) + "\" stream";
    return found;
  } catch (const Failure& f) {
    if (error) *error = "damaged or unknown file: " + f.reason;
    return std::nullopt;
  }
}

}  // namespace sheetread::cfb
