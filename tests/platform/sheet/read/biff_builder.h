#pragma once
// Builds small binary workbooks in memory: BIFF8 records, the workbook stream around them
// and the compound file that holds it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheetread::testing {

std::string le16(std::uint32_t v);
std::string le32(std::uint32_t v);
std::string f64(double v);

std::string record(std::uint16_t type, std::string_view data);
// Row and column are 0-based, as stored.
std::string cellHead(int row, int col);
// A string with a 16-bit length; `wide` stores two bytes a character (`chars` holds UTF-16LE
// units then), else one.
std::string xlString(std::string_view chars, bool wide = false);
std::string wideChars(std::u16string_view units);

struct SheetSpec {
  std::string name;
  std::string records;    // between the sheet's BOF and EOF
  std::uint8_t kind = 0;  // 0 worksheet, 2 chart
};

// Globals (BOF, `globals`, one BOUNDSHEET per sheet, EOF) then each sheet's substream.
std::string workbookStream(const std::vector<SheetSpec>& sheets, std::string_view globals = {},
                           std::uint16_t version = 0x0600);

struct CompoundImage {
  std::string bytes;
  std::uint32_t fatSector = 0;        // the only allocation-table sector
  std::uint32_t dirSector = 0;        // first directory sector
  std::vector<std::uint32_t> starts;  // first sector (or mini sector) of each stream
};

// Version 3, 512-byte sectors; streams under 4096 bytes go into the mini stream.
CompoundImage compoundFile(const std::vector<std::pair<std::string, std::string>>& streams);

// Rewrites one allocation-table entry of a built image.
void setFat(CompoundImage& image, std::uint32_t index, std::uint32_t value);
void put32(std::string& bytes, std::size_t at, std::uint32_t v);

}  // namespace sheetread::testing
