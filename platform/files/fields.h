#pragma once
// Typed access to the fields of a record buffer. A field reference is a constant describing
// where the field lies; tables/ declares one per field (FOR::CODIGO, ING::NOMBRE ...).
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/decimal.h"
#include "platform/text/cp1252.h"

namespace files {

using RecordBytes = std::vector<std::uint8_t>;

// Numbers are stored little-endian and copied as they lie in memory.
static_assert(std::endian::native == std::endian::little,
              "record numbers are read and written in the host's byte order");

// A field declared for a table knows its table's record size; reading it from a buffer of
// another size (another table's record) is a programming error that debug builds stop at.
// 0: a field that fits any buffer large enough.
inline void checkRecord([[maybe_unused]] const RecordBytes& r, [[maybe_unused]] int recordSize,
                        [[maybe_unused]] std::size_t end) {
  assert((recordSize == 0 || r.size() == static_cast<std::size_t>(recordSize)) &&
         "field read from another table's record");
  assert(end <= r.size() && "field beyond the record");
}

template <typename T>
struct NumberField {
  int offset;
  int recordSize = 0;
  T get(const RecordBytes& r) const {
    checkRecord(r, recordSize, offset + sizeof(T));
    T v;
    std::memcpy(&v, r.data() + offset, sizeof v);
    return v;
  }
  void set(RecordBytes& r, T v) const {
    checkRecord(r, recordSize, offset + sizeof(T));
    std::memcpy(r.data() + offset, &v, sizeof v);
  }
};

using ByteField = NumberField<std::uint8_t>;
using ShortField = NumberField<std::int16_t>;
using LongField = NumberField<std::int32_t>;
using RealField = NumberField<double>;

// STRING(n): Windows-1252 bytes at full width, blank-padded.
struct StringField {
  int offset;
  int width;
  int recordSize = 0;
  std::string get(const RecordBytes& r) const {
    checkRecord(r, recordSize, static_cast<std::size_t>(offset + width));
    return std::string(reinterpret_cast<const char*>(r.data() + offset),
                       static_cast<std::size_t>(width));
  }
  void set(RecordBytes& r, std::string_view ansi) const {
    checkRecord(r, recordSize, static_cast<std::size_t>(offset + width));
    const std::string v = text::fixed(ansi, static_cast<std::size_t>(width));
    std::memcpy(r.data() + offset, v.data(), v.size());
  }
};

struct DecimalField {
  int offset;
  int length;
  int places;
  int recordSize = 0;
  std::span<const std::uint8_t> bytes(const RecordBytes& r) const {
    checkRecord(r, recordSize, static_cast<std::size_t>(offset + length));
    return {r.data() + offset, static_cast<std::size_t>(length)};
  }
  double get(const RecordBytes& r) const { return runtime::decodeDecimal(bytes(r), places); }
  std::int64_t scaled(const RecordBytes& r) const { return runtime::decodeDecimalScaled(bytes(r)); }
  // False, and the field left as it was, when the value does not fit.
  [[nodiscard]] bool set(RecordBytes& r, double v) const {
    checkRecord(r, recordSize, static_cast<std::size_t>(offset + length));
    return runtime::encodeDecimal(v, {r.data() + offset, static_cast<std::size_t>(length)}, places);
  }
};

}  // namespace files
