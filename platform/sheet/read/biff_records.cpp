/*
 * Reads the record layer of the binary workbook stream. RecordCursor steps through headers of a
 * 16-bit type and a 16-bit length, both little-endian, and hands out views of each record's data.
 * withContinues joins a record with the CONTINUE records after it into a ContinuedReader, which
 * reads fields and strings across the boundaries between those pieces. plainString decodes a
 * string that lies wholly inside one record. Strings end as ANSI text through utf16ToAnsi.
 */
#include "platform/sheet/read/biff_records.h"

#include <algorithm>

#include "platform/sheet/read/bytes.h"
#include "platform/sheet/read/unicode.h"

namespace sheetread::biff {

std::optional<Record> RecordCursor::next() {
  // With fewer than 4 bytes left, the stream ends; leftover bytes count as cut short, but ending
  // exactly at the end does not.
  if (at_ + 4 > stream_.size()) {
    if (at_ < stream_.size()) cutShort_ = true;
    at_ = stream_.size();
    return std::nullopt;
  }
  const std::size_t length = bytes::u16(stream_, at_ + 2);
  // A length that runs past the end also moves to the end, so every later call returns nullopt.
  if (at_ + 4 + length > stream_.size()) {
    at_ = stream_.size();
    cutShort_ = true;
    return std::nullopt;
  }
  // The record's data is a view into the stream, so the stream must outlive it.
  Record r{bytes::u16(stream_, at_), stream_.substr(at_ + 4, length), at_};
  at_ += 4 + length;
  return r;
}

bool ContinuedReader::byte(std::uint8_t& v) {
  // Moves past spent pieces, including empty ones, before reading.
  while (piece_ < pieces_.size() && at_ >= pieces_[piece_].size()) {
    ++piece_;
    at_ = 0;
  }
  if (piece_ >= pieces_.size()) return false;
  v = static_cast<std::uint8_t>(pieces_[piece_][at_++]);
  return true;
}

bool ContinuedReader::u8(std::uint8_t& v) {
  return byte(v);
}

// Fields are read byte by byte, so a number may straddle two pieces, unlike characters.
bool ContinuedReader::u16(std::uint16_t& v) {
  std::uint8_t a, b;
  if (!byte(a) || !byte(b)) return false;
  v = static_cast<std::uint16_t>(a | (b << 8));
  return true;
}

bool ContinuedReader::u32(std::uint32_t& v) {
  std::uint16_t a, b;
  if (!u16(a) || !u16(b)) return false;
  v = a | (static_cast<std::uint32_t>(b) << 16);
  return true;
}

// Skipping exactly to the end of the last piece succeeds, and skipping 0 succeeds even when the
// reader is spent.
bool ContinuedReader::skip(std::uint64_t n) {
  while (n > 0) {
    if (piece_ >= pieces_.size()) return false;
    const std::size_t left = pieces_[piece_].size() - at_;
    if (n <= left) {
      at_ += n;
      return true;
    }
    n -= left;
    ++piece_;
    at_ = 0;
  }
  return true;
}

bool ContinuedReader::atEnd() {
  while (piece_ < pieces_.size() && at_ >= pieces_[piece_].size()) {
    ++piece_;
    at_ = 0;
  }
  return piece_ >= pieces_.size();
}

bool ContinuedReader::chars(std::size_t count, bool highByte, std::u16string& out) {
  std::size_t width = highByte ? 2 : 1;
  while (count > 0) {
    if (piece_ >= pieces_.size()) return false;
    const std::string_view p = pieces_[piece_];
    // If no whole character fits in this piece, the next piece's flags byte sets the width from
    // then on. For example, with 5 one-byte characters and 3 bytes left, 3 are read here; a next
    // piece beginning 0x01 then gives 2 two-byte characters.
    if (at_ + width > p.size()) {
      // The characters go on in the next piece, behind a flags byte of their own.
      ++piece_;
      at_ = 0;
      std::uint8_t flags;
      if (!byte(flags)) return false;
      width = (flags & 1) ? 2 : 1;
      continue;
    }
    const std::size_t n = std::min(count, (p.size() - at_) / width);
    for (std::size_t i = 0; i < n; ++i, at_ += width)
      out += width == 2 ? static_cast<char16_t>(bytes::u16(p, at_))
                        : static_cast<char16_t>(bytes::u8(p, at_));
    count -= n;
  }
  return true;
}

// The order is: count, flags, a run count when flags has 0x08, and a phonetic size when it has
// 0x04. Then come the characters, 4 bytes per run, and the phonetic bytes.
bool ContinuedReader::unicodeString(std::string& out) {
  std::uint16_t count, runs = 0;
  std::uint8_t flags;
  std::uint32_t extra = 0;
  if (!u16(count) || !u8(flags)) return false;
  if ((flags & 0x08) && !u16(runs)) return false;
  if ((flags & 0x04) && !u32(extra)) return false;
  std::u16string units;
  if (!chars(count, flags & 1, units)) return false;
  if (!skip(4ull * runs) || !skip(extra)) return false;
  out = utf16ToAnsi(units);
  return true;
}

ContinuedReader withContinues(const Record& first, RecordCursor& cursor) {
  std::vector<std::string_view> pieces{first.data};
  // peek leaves the first record that is not a CONTINUE for the cursor's next call.
  for (auto r = cursor.peek(); r && r->type == rec::kContinue; r = cursor.peek()) {
    pieces.push_back(r->data);
    cursor.next();
  }
  return ContinuedReader(std::move(pieces));
}

std::optional<std::string> plainString(std::string_view data, std::size_t at, int lengthBytes,
                                       std::size_t* used) {
  // The header is the length field plus the flags byte. For example, lengthBytes 2, count 3 and
  // the high flag give a header of 3 and a size of 6, so used is 9. Data too short for either part
  // gives nullopt.
  const std::size_t header = static_cast<std::size_t>(lengthBytes) + 1;
  if (at + header > data.size()) return std::nullopt;
  const std::size_t count = lengthBytes == 1 ? bytes::u8(data, at) : bytes::u16(data, at);
  const bool high = bytes::u8(data, at + lengthBytes) & 1;
  const std::size_t size = count * (high ? 2 : 1);
  if (at + header + size > data.size()) return std::nullopt;
  std::u16string units;
  units.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t p = at + header + i * (high ? 2 : 1);
    units += high ? static_cast<char16_t>(bytes::u16(data, p))
                  : static_cast<char16_t>(bytes::u8(data, p));
  }
  if (used) *used = header + size;
  return utf16ToAnsi(units);
}

}  // namespace sheetread::biff
