#pragma once
// Typed access to the fields of a record buffer. A field reference is a constant describing
// where the field lies; tables/ declares one per field (FOR::CODIGO, ING::NOMBRE ...), bound
// to its layout (LayoutField), so that it reads and writes only records of that layout.
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/decimal.h"
#include "platform/text/cp1252.h"

namespace files {

using RecordBytes = std::vector<std::uint8_t>;

// Numbers are stored little-endian and copied as they lie in memory.
static_assert(std::endian::native == std::endian::little,
              "record numbers are read and written in the host's byte order");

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

// A record buffer known to hold a record of one layout. `Layout` is any constant that names
// the layout (tables/ uses the address of its field list), so two tables of the same record
// size are still two layouts. The tag is given once, where the buffer is known to hold that
// layout (a table's access object, a record built for a layout), and every field access is
// checked against it at compile time.
template <auto Layout, typename Bytes = RecordBytes>
class RecordOf {
 public:
  explicit RecordOf(Bytes& bytes) : bytes_(&bytes) {}
  // A writable record reads like a read-only one.
  operator RecordOf<Layout, const RecordBytes>() const requires(!std::is_const_v<Bytes>) {
    return RecordOf<Layout, const RecordBytes>(*bytes_);
  }
  Bytes& bytes() const { return *bytes_; }

 private:
  Bytes* bytes_;
};

template <auto Layout>
using ConstRecordOf = RecordOf<Layout, const RecordBytes>;

// A field of one layout: its get and set take only records of that layout (they hide the
// untyped ones of the base), so a field read against another table's record does not compile.
template <auto Layout, typename Field>
struct LayoutField;

template <auto Layout, typename T>
struct LayoutField<Layout, NumberField<T>> : NumberField<T> {
  T get(ConstRecordOf<Layout> r) const { return NumberField<T>::get(checked(r.bytes())); }
  void set(RecordOf<Layout> r, T v) const { NumberField<T>::set(checked(r.bytes()), v); }

 private:
  template <typename B>
  B& checked(B& b) const {
    assert(b.size() >= this->offset + sizeof(T) && "field beyond the record");
    return b;
  }
};

template <auto Layout>
struct LayoutField<Layout, StringField> : StringField {
  std::string get(ConstRecordOf<Layout> r) const { return StringField::get(checked(r.bytes())); }
  void set(RecordOf<Layout> r, std::string_view ansi) const {
    StringField::set(checked(r.bytes()), ansi);
  }

 private:
  template <typename B>
  B& checked(B& b) const {
    assert(b.size() >= static_cast<std::size_t>(offset + width) && "field beyond the record");
    return b;
  }
};

template <auto Layout>
struct LayoutField<Layout, DecimalField> : DecimalField {
  std::span<const std::uint8_t> bytes(ConstRecordOf<Layout> r) const {
    return DecimalField::bytes(checked(r.bytes()));
  }
  double get(ConstRecordOf<Layout> r) const { return DecimalField::get(checked(r.bytes())); }
  std::int64_t scaled(ConstRecordOf<Layout> r) const {
    return DecimalField::scaled(checked(r.bytes()));
  }
  [[nodiscard]] bool set(RecordOf<Layout> r, double v) const {
    return DecimalField::set(checked(r.bytes()), v);
  }

 private:
  template <typename B>
  B& checked(B& b) const {
    assert(b.size() >= static_cast<std::size_t>(offset + length) && "field beyond the record");
    return b;
  }
};

}  // namespace files
