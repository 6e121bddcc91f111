/*
 * Creates a uniquely named folder with mkdtemp under the system temporary folder and deletes it
 * recursively on destruction, ignoring removal errors.
 */
#include "driver.h"

#include <stdlib.h>

#include <stdexcept>

namespace doctest {

TempFolder::TempFolder() {
  std::string name = (std::filesystem::temp_directory_path() / "doctestXXXXXX").string();
  // mkdtemp overwrites the XXXXXX in place, so name must be a writable buffer read back
  // afterwards.
  if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace doctest
