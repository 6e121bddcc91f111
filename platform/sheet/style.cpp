/*
 * Keeps each distinct cell style once in a table and hands out its index, with caches for the
 * usual case of many cells styled alike, and maps the spreadsheet's numeric codes for palette
 * colours, alignments and underlines. intern first tries a small ring of recent results, matched
 * by fingerprint and then by full equality; only on a miss does lookup hash the style into a
 * multimap of indices, appending the style when it is new. edited applies one StyleEdit to a style
 * given by index and remembers each from, edit and result triple in a second ring, so a repeated
 * edit skips copying and interning. The constructor interns the default style before any other.
 */
#include "platform/sheet/style.h"

#include <bit>
#include <functional>
#include <optional>
#include <utility>

namespace sheet {

namespace {

// Equal styles must hash alike for lookup to find them; unequal styles may collide, and lookup
// settles that by comparing whole styles.
std::size_t hashStyle(const Style& s) {
  std::size_t h = std::hash<std::string>{}(s.numberFormat);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>{}(s.fontName));
  mix(std::hash<double>{}(s.fontSize));
  mix(s.bold | s.italic << 1 | s.wrap << 2 | s.locked << 3);
  mix(std::size_t(std::uint16_t(s.underline)) | s.fontColor << 16 | std::size_t(s.fillColor) << 24);
  mix(std::size_t(std::uint16_t(s.halign)) | std::size_t(std::uint16_t(s.valign)) << 16);
  for (const auto& b : s.borders)
    mix(std::size_t(std::uint16_t(b.line)) | std::size_t(std::uint16_t(b.weight)) << 16 |
        std::size_t(b.color) << 32);
  return h;
}

// Every member but the texts' bytes in one number: styles that differ there differ in it
// too, so most of them are told apart without comparing texts.
std::uint64_t fingerprint(const Style& s) {
  // The 64-bit FNV constants; only the lengths of the two texts go in, so styles whose texts
  // differ but are equally long share a fingerprint and are told apart by the full comparison in
  // intern.
  auto mix = [](std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001b3ull; };
  std::uint64_t h = 0xcbf29ce484222325ull;
  h = mix(h, std::uint64_t(s.bold) | std::uint64_t(s.italic) << 1 | std::uint64_t(s.wrap) << 2 |
                 std::uint64_t(s.locked) << 3 | std::uint64_t(s.fontColor) << 8 |
                 std::uint64_t(s.fillColor) << 16 |
                 std::uint64_t(std::uint16_t(s.underline)) << 24 |
                 std::uint64_t(std::uint16_t(s.halign)) << 40);
  h = mix(h, std::uint64_t(std::uint16_t(s.valign)) | std::uint64_t(s.numberFormat.size()) << 16 |
                 std::uint64_t(s.fontName.size()) << 40);
  h = mix(h, std::bit_cast<std::uint64_t>(s.fontSize));
  for (const auto& b : s.borders)
    h = mix(h, std::uint64_t(std::uint16_t(b.line)) | std::uint64_t(std::uint16_t(b.weight)) << 16 |
                   std::uint64_t(b.color) << 32);
  return h;
}

// The 56 palette colours, in index order from 1, as paletteColor returns them.
constexpr std::uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

}  // namespace

// Interning the default style here means the table is never empty once built.
StyleTable::StyleTable() {
  intern(Style{});
}

std::uint32_t StyleTable::intern(const Style& s) {
  // Cells are mostly styled in runs of the same style; a fingerprint tells most others apart
  // before any text is compared.
  const std::uint64_t print = fingerprint(s);
  // The bound check keeps a ring entry that does not yet name a stored style from indexing
  // styles_.
  for (std::size_t i = 0; i < recent_.size(); ++i)
    if (recentPrints_[i] == print && recent_[i] < styles_.size() && styles_[recent_[i]] == s)
      return recent_[i];
  const std::uint32_t id = lookup(s);
  // The ring is filled round robin, so each miss overwrites the oldest remembered result.
  recent_[next_] = id;
  recentPrints_[next_] = print;
  next_ = (next_ + 1) % recent_.size();
  return id;
}

// Bold, Italic, Wrap and Locked treat any nonzero number as true; the enum and colour members take
// the number truncated by the casts.
void StyleEdit::apply(Style& s) const {
  switch (member) {
    case Member::NumberFormat:
      s.numberFormat = text;
      break;
    case Member::FontName:
      s.fontName = text;
      break;
    case Member::FontSize:
      s.fontSize = number;
      break;
    case Member::Bold:
      s.bold = number != 0;
      break;
    case Member::Italic:
      s.italic = number != 0;
      break;
    case Member::Underline:
      s.underline = Underline(std::int16_t(number));
      break;
    case Member::FontColor:
      s.fontColor = std::uint8_t(number);
      break;
    case Member::FillColor:
      s.fillColor = std::uint8_t(number);
      break;
    case Member::HAlign:
      s.halign = HAlign(std::int16_t(number));
      break;
    case Member::VAlign:
      s.valign = VAlign(std::int16_t(number));
      break;
    case Member::Wrap:
      s.wrap = number != 0;
      break;
    case Member::Locked:
      s.locked = number != 0;
      break;
  }
}

std::uint32_t StyleTable::edited(std::uint32_t from, const StyleEdit& edit) {
  // Cells are mostly styled by the same few edits in turn: the last two found are tried first.
  const auto found = [&](std::size_t i) {
    // The count check keeps ring slots that were never written from matching.
    return i < knownCount_ && known_[i].from == from && known_[i].edit == edit;
  };
  if (found(lastFound_[0])) return known_[lastFound_[0]].to;
  if (found(lastFound_[1])) {
    // A hit on the second slot moves it to the first, so two edits used in turn both stay at the
    // front.
    std::swap(lastFound_[0], lastFound_[1]);
    return known_[lastFound_[0]].to;
  }
  for (std::size_t i = 0; i < knownCount_; ++i) {
    if (found(i)) {
      // A hit found by scanning becomes the first slot and the old first becomes the second.
      lastFound_ = {i, lastFound_[0]};
      return known_[i].to;
    }
  }
  const Style& before = styles_[from];
  Style s = before;
  edit.apply(s);
  // Styles are kept once each, so an unchanged style keeps its index.
  const std::uint32_t to = s == before ? from : intern(s);
  // The ring of known edits is overwritten oldest first once full; knownCount_ stops growing at
  // its size.
  KnownEdit& k = known_[nextKnown_];
  k.from = from;
  k.to = to;
  k.edit = edit;
  lastFound_ = {nextKnown_, lastFound_[0]};
  nextKnown_ = (nextKnown_ + 1) % known_.size();
  if (knownCount_ < known_.size()) ++knownCount_;
  return to;
}

// Indices only ever grow by appending, so an index handed out stays valid for the table's life.
std::uint32_t StyleTable::lookup(const Style& s) {
  const std::size_t h = hashStyle(s);
  auto [lo, hi] = index_.equal_range(h);
  for (auto it = lo; it != hi; ++it)
    if (styles_[it->second] == s) return it->second;
  styles_.push_back(s);
  const auto id = static_cast<std::uint32_t>(styles_.size() - 1);
  index_.emplace(h, id);
  return id;
}

std::optional<std::uint32_t> paletteColor(int index) {
  // Out-of-range indices, 0 included, give nullopt; index 1 gives the first palette entry.
  if (index < 1 || index > 56) return std::nullopt;
  return kPalette[index - 1];
}

std::optional<HAlign> halignFromCode(int code) {
  // Both the small codes and the negative constants are accepted; unknown codes give nullopt.
  switch (code) {
    case 1:
      return HAlign::General;
    case 2:
    case -4131:
      return HAlign::Left;
    case 3:
    case -4108:
      return HAlign::Center;
    case 4:
    case -4152:
      return HAlign::Right;
    case 5:
      return HAlign::Fill;
    case 6:
    case -4130:
      return HAlign::Justify;
    case 7:
      return HAlign::CenterAcross;
    case 8:
    case -4117:
      return HAlign::Distributed;
  }
  return std::nullopt;
}

std::optional<VAlign> valignFromCode(int code) {
  switch (code) {
    case 1:
    case -4160:
      return VAlign::Top;
    case 2:
    case -4108:
      return VAlign::Center;
    case 3:
    case -4107:
      return VAlign::Bottom;
    case 4:
    case -4130:
      return VAlign::Justify;
    case 5:
    case -4117:
      return VAlign::Distributed;
  }
  return std::nullopt;
}

std::optional<Underline> underlineFromCode(int code) {
  // Codes 1, -1 and 2 all give a single underline, and 0 and -4142 give none.
  switch (code) {
    case 0:
    case -4142:
      return Underline::None;
    case 1:
    case -1:
    case 2:
      return Underline::Single;
    case -4119:
      return Underline::Double;
    case 4:
      return Underline::SingleAccounting;
    case 5:
      return Underline::DoubleAccounting;
  }
  return std::nullopt;
}

}  // namespace sheet
