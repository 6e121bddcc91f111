#pragma once
// The record layer of the binary workbook stream: records one after another, long ones
// carried on in CONTINUE records, and the Unicode strings that may be split across them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheetread::biff {

namespace rec {
inline constexpr std::uint16_t kFormula = 0x0006;
inline constexpr std::uint16_t kEof = 0x000A;
inline constexpr std::uint16_t kFilePass = 0x002F;
inline constexpr std::uint16_t kContinue = 0x003C;
inline constexpr std::uint16_t kColInfo = 0x007D;
inline constexpr std::uint16_t kBoundSheet = 0x0085;
inline constexpr std::uint16_t kMulRk = 0x00BD;
inline constexpr std::uint16_t kMulBlank = 0x00BE;
inline constexpr std::uint16_t kXf = 0x00E0;
inline constexpr std::uint16_t kMergedCells = 0x00E5;
inline constexpr std::uint16_t kRString = 0x00D6;
inline constexpr std::uint16_t kSst = 0x00FC;
inline constexpr std::uint16_t kLabelSst = 0x00FD;
inline constexpr std::uint16_t kBlank = 0x0201;
inline constexpr std::uint16_t kNumber = 0x0203;
inline constexpr std::uint16_t kLabel = 0x0204;
inline constexpr std::uint16_t kBoolErr = 0x0205;
inline constexpr std::uint16_t kString = 0x0207;
inline constexpr std::uint16_t kRk = 0x027E;
inline constexpr std::uint16_t kFormat = 0x041E;
inline constexpr std::uint16_t kBof = 0x0809;
}  // namespace rec

struct Record {
  std::uint16_t type = 0;
  std::string_view data;
  std::size_t offset = 0;  // of the record header within the stream
};

// Walks the stream record by record; a record cut short by the end of the stream ends it,
// and says so in cutShort().
class RecordCursor {
 public:
  explicit RecordCursor(std::string_view stream, std::size_t at = 0) : stream_(stream), at_(at) {}
  std::optional<Record> next();
  std::optional<Record> peek() const { return RecordCursor(*this).next(); }
  bool cutShort() const { return cutShort_; }

 private:
  std::string_view stream_;
  std::size_t at_;
  bool cutShort_ = false;
};

// The data of one record and the CONTINUE records after it, read as one sequence. Reading
// never goes past the end: a read that would fails and leaves the reader spent.
class ContinuedReader {
 public:
  explicit ContinuedReader(std::vector<std::string_view> pieces) : pieces_(std::move(pieces)) {}

  bool u8(std::uint8_t& v);
  bool u16(std::uint16_t& v);
  bool u32(std::uint32_t& v);
  bool skip(std::uint64_t n);
  bool atEnd();

  // `count` characters, one or two bytes each as `highByte` says; where the characters run
  // into the next piece, that piece begins with a new flags byte giving their width there.
  bool chars(std::size_t count, bool highByte, std::u16string& out);

  // A string with a 16-bit length and a flags byte (rich-text runs and phonetic data, when
  // flagged, are skipped).
  bool unicodeString(std::string& out);

 private:
  bool byte(std::uint8_t& v);
  std::vector<std::string_view> pieces_;
  std::size_t piece_ = 0;
  std::size_t at_ = 0;
};

// Gathers a record and the CONTINUE records that follow it; the cursor ends after them.
ContinuedReader withContinues(const Record& first, RecordCursor& cursor);

// A string inside one record: `lengthBytes` (1 or 2) of length, a flags byte, characters.
// `used` receives the bytes taken.
std::optional<std::string> plainString(std::string_view data, std::size_t at, int lengthBytes,
                                       std::size_t* used = nullptr);

}  // namespace sheetread::biff
