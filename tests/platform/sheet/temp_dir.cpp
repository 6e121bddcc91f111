/*
 * Creates a uniquely named folder with mkdtemp under the temporary folder and removes it
 * recursively on destruction; a failed creation leaves the path empty.
 */
#include "temp_dir.h"

#include <stdlib.h>

namespace sheettest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sheet-test-XXXXXX").string();
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace sheettest
