#pragma once
// Cell styles, kept once each in a workbook's style table; a cell holds the index of its
// style. Index 0 is the default style.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sheet {

// Horizontal alignment, by the spreadsheet's canonical codes.
enum class HAlign : std::int16_t {
  General = 1,
  Left = -4131,
  Center = -4108,
  Right = -4152,
  Fill = 5,
  Justify = -4130,
  CenterAcross = 7,
  Distributed = -4117
};
enum class VAlign : std::int16_t {
  Top = -4160,
  Center = -4108,
  Bottom = -4107,
  Justify = -4130,
  Distributed = -4117
};
enum class Underline : std::int16_t {
  None = -4142,
  Single = 2,
  Double = -4119,
  SingleAccounting = 4,
  DoubleAccounting = 5
};

// Border line styles (LineStyle) and weights.
inline constexpr std::int16_t kLineNone = -4142;
inline constexpr std::int16_t kLineContinuous = 1;
inline constexpr std::int16_t kWeightThin = 2;
inline constexpr std::int16_t kWeightMedium = -4138;
inline constexpr std::int16_t kWeightThick = 4;
inline constexpr std::int16_t kWeightHairline = 1;

// Colour index 0 means automatic (black text, no fill).
struct Border {
  std::int16_t line = kLineNone;
  std::int16_t weight = kWeightThin;
  std::uint8_t color = 0;
  bool operator==(const Border&) const = default;
};

enum BorderSide { kLeft = 0, kTop = 1, kBottom = 2, kRight = 3 };

struct Style {
  std::string numberFormat = "General";
  std::string fontName = "Calibri";  // Windows-1252
  double fontSize = 11;
  bool bold = false, italic = false;
  Underline underline = Underline::None;
  std::uint8_t fontColor = 0;
  std::uint8_t fillColor = 0;
  HAlign halign = HAlign::General;
  VAlign valign = VAlign::Bottom;
  bool wrap = false;
  std::array<Border, 4> borders{};
  bool locked = true;  // takes effect when the sheet is protected
  bool operator==(const Style&) const = default;
};

// One member of a style set to one value, the way an automation write changes the styles of
// the cells it reaches. Edits compare by value, so the style an edit makes of another is
// worked out once per workbook.
struct StyleEdit {
  enum class Member : std::uint8_t {
    NumberFormat,
    FontName,
    FontSize,
    Bold,
    Italic,
    Underline,
    FontColor,
    FillColor,
    HAlign,
    VAlign,
    Wrap,
    Locked
  };
  Member member = Member::NumberFormat;
  double number = 0;  // every member but the texts: the value, or the code of an enumeration
  std::string text;   // NumberFormat, FontName

  void apply(Style& s) const;
  bool operator==(const StyleEdit&) const = default;
};

class StyleTable {
 public:
  StyleTable();
  const Style& get(std::uint32_t index) const { return styles_[index]; }
  std::uint32_t intern(const Style& s);
  std::size_t size() const { return styles_.size(); }
  // The index of the style `from` becomes with the edit applied.
  std::uint32_t edited(std::uint32_t from, const StyleEdit& edit);

 private:
  std::uint32_t lookup(const Style& s);

  // Edits met lately with what they made of a style: styles are never changed in place, so a
  // remembered result holds for as long as the table does.
  struct KnownEdit {
    std::uint32_t from = 0, to = 0;
    StyleEdit edit;
  };
  std::array<KnownEdit, 16> known_{};
  std::size_t knownCount_ = 0, nextKnown_ = 0;
  std::array<std::size_t, 2> lastFound_{};

  std::vector<Style> styles_;
  std::unordered_multimap<std::size_t, std::uint32_t> index_;
  // The styles found last, with their fingerprints, compared before any hashing.
  std::array<std::uint32_t, 8> recent_{};
  std::array<std::uint64_t, 8> recentPrints_{};
  std::size_t next_ = 0;
};

// The 56 colours of the default palette, as 0xRRGGBB, for indexes 1..56; nullopt outside.
std::optional<std::uint32_t> paletteColor(int index);

// Alignment codes as written: canonical codes and the short codes 1..8 (3 is centre).
std::optional<HAlign> halignFromCode(int code);
std::optional<VAlign> valignFromCode(int code);
std::optional<Underline> underlineFromCode(int code);

}  // namespace sheet
