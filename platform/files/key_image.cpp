/*
 * Builds a key's byte image from a record. Each number field is written big-endian with its order
 * bits flipped, and each text field is upper-cased and blank-padded, so unsigned byte comparison
 * follows numeric and case-free order. Descending components are bit-inverted, and all components
 * are concatenated. keyImage drops records with no present component; keyImageAlways keeps them.
 * Number fields lying outside the record read as zero, and text bytes outside it read as blanks.
 */
#include "platform/files/key_image.h"

#include <bit>
#include <cstring>

#include "platform/runtime/decimal.h"
#include "platform/text/cp1252.h"

namespace files {

namespace {

void putBigEndian(std::string& out, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

template <typename T>
T load(std::span<const std::uint8_t> record, const FieldDecl& f) {
  T v{};
  if (f.offset >= 0 && static_cast<std::size_t>(f.offset) + sizeof v <= record.size()) {
    std::memcpy(&v, record.data() + f.offset, sizeof v);
  }
  return v;
}

// Appends one component; answers whether the value counts as present (non-zero, non-blank).
bool appendComponent(std::string& out, const FieldDecl& f, std::span<const std::uint8_t> record) {
  switch (f.type) {
    case FieldType::Byte: {
      const auto v = load<std::uint8_t>(record, f);
      out.push_back(static_cast<char>(v));
      return v != 0;
    }
    case FieldType::Short: {
      const auto v = load<std::int16_t>(record, f);
      // Flipping the top bit maps the signed range onto unsigned order: -1 (0xFFFF) becomes 0x7FFF
      // and 1 becomes 0x8001, so -1 sorts before 1.
      putBigEndian(out, static_cast<std::uint16_t>(v) ^ 0x8000u, 2);
      return v != 0;
    }
    case FieldType::Long: {
      const auto v = load<std::int32_t>(record, f);
      putBigEndian(out, static_cast<std::uint32_t>(v) ^ 0x80000000u, 4);
      return v != 0;
    }
    case FieldType::Real: {
      double d = load<double>(record, f);
      if (d == 0.0) d = 0.0;  // -0 sorts and clashes as +0
      auto bits = std::bit_cast<std::uint64_t>(d);
      // Negative doubles have every bit inverted, so larger magnitudes sort lower; non-negative
      // ones just gain the sign bit and sort above all negatives. For example, -1.0 (0xBFF0...)
      // becomes 0x400F..., and 1.0 (0x3FF0...) becomes 0xBFF0....
      bits = (bits >> 63) ? ~bits : bits ^ (std::uint64_t{1} << 63);
      putBigEndian(out, bits, 8);
      return d != 0.0;
    }
    case FieldType::Decimal: {
      std::int64_t scaled = 0;
      if (f.offset >= 0 && f.width > 0 && f.width <= 9 &&
          static_cast<std::size_t>(f.offset + f.width) <= record.size()) {
        scaled = runtime::decodeDecimalScaled(
            record.subspan(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width)));
      }
      putBigEndian(out, static_cast<std::uint64_t>(scaled) ^ (std::uint64_t{1} << 63), 8);
      return scaled != 0;
    }
    case FieldType::String: {
      bool present = false;
      for (int i = 0; i < f.width; ++i) {
        const std::size_t at = static_cast<std::size_t>(f.offset + i);
        char c = at < record.size() ? static_cast<char>(record[at]) : ' ';
        // A NUL byte is treated as a blank, so a zero-filled text field counts as absent and keys
        // like a blank one.
        if (c == '\0') c = ' ';
        if (c != ' ') present = true;
        out.push_back(text::upper(c));
      }
      return present;
    }
  }
  return false;
}

bool build(const Layout& layout, const KeyDecl& key, std::span<const std::uint8_t> record,
           std::string& out) {
  bool present = false;
  for (const KeyComponent& c : key.components) {
    // A component that names no field is skipped and adds nothing to the image.
    if (c.field < 0 || c.field >= static_cast<int>(layout.fields.size())) continue;
    const std::size_t start = out.size();
    present |= appendComponent(out, layout.fields[static_cast<std::size_t>(c.field)], record);
    if (c.descending) {
      // Inverting the component's bytes reverses their order under unsigned comparison and leaves
      // presence unchanged.
      for (std::size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
    }
  }
  return present;
}

}  // namespace

std::optional<std::string> keyImage(const Layout& layout, const KeyDecl& key,
                                    std::span<const std::uint8_t> record) {
  std::string out;
  if (!build(layout, key, record, out)) return std::nullopt;
  return out;
}

std::string keyImageAlways(const Layout& layout, const KeyDecl& key,
                           std::span<const std::uint8_t> record) {
  std::string out;
  build(layout, key, record, out);
  return out;
}

}  // namespace files
