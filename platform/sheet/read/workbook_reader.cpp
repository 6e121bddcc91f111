#include "platform/sheet/read/workbook_reader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/sheet/read/compound_file.h"

namespace sheetread {

std::optional<WorkbookData> readWorkbook(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "\"" + path + "\" " + why;
    return std::nullopt;
  };
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return fail("does not exist");
  if (!std::filesystem::is_regular_file(path, ec)) return fail("is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be opened");
  // The size is asked before anything is read: a name may lead to a file of any size.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot be read");
  if (size > kMaxWorkbookBytes)
    return fail("is larger than " + std::to_string(kMaxWorkbookBytes >> 20) + " MiB");
  std::string data(static_cast<std::size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  data.resize(static_cast<std::size_t>(in.gcount()));
  // A file that grew meanwhile is cut at the size asked, which then fails as damage.
  if (in.bad()) return fail("cannot be read");
  // The content decides: a renamed file is read for what it is.
  if (data.starts_with("PK\x03\x04")) return readXlsx(data, error);
  if (data.starts_with(cfb::kMagic)) return readXls(data, error);
  return fail("is not a workbook file");
}

}  // namespace sheetread
