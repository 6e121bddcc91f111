#pragma once
// Typed access to the fields of a record buffer. A field reference is a constant describing
// where the field lies; tables/ declares one per field (FOR::CODIGO, ING::NOMBRE ...).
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

template <typename T>
struct NumberField {
  int offset;
  T get(const RecordBytes& r) const {
    T v;
    std::memcpy(&v, r.data() + offset, sizeof v);  // little-endian host
    return v;
  }
  void set(RecordBytes& r, T v) const { std::memcpy(r.data() + offset, &v, sizeof v); }
};

using ByteField = NumberField<std::uint8_t>;
using ShortField = NumberField<std::int16_t>;
using LongField = NumberField<std::int32_t>;
using RealField = NumberField<double>;

// STRING(n): Windows-1252 bytes at full width, blank-padded.
struct StringField {
  int offset;
  int width;
  std::string get(const RecordBytes& r) const {
    return std::string(reinterpret_cast<const char*>(r.data() + offset),
                       static_cast<std::size_t>(width));
  }
  void set(RecordBytes& r, std::string_view ansi) const {
    const std::string v = text::fixed(ansi, static_cast<std::size_t>(width));
    std::memcpy(r.data() + offset, v.data(), v.size());
  }
};

struct DecimalField {
  int offset;
  int length;
  int places;
  std::span<const std::uint8_t> bytes(const RecordBytes& r) const {
    return {r.data() + offset, static_cast<std::size_t>(length)};
  }
  double get(const RecordBytes& r) const { return runtime::decodeDecimal(bytes(r), places); }
  std::int64_t scaled(const RecordBytes& r) const { return runtime::decodeDecimalScaled(bytes(r)); }
  // False, and the field left as it was, when the value does not fit.
  [[nodiscard]] bool set(RecordBytes& r, double v) const {
    return runtime::encodeDecimal(v, {r.data() + offset, static_cast<std::size_t>(length)}, places);
  }
};

}  // namespace files
