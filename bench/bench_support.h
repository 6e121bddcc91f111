#pragma once
// What every report benchmark needs around the report itself: a data folder made once and
// left behind, a spreadsheet server whose workbook can be written without the program's exit,
// and the whole built program run as a child with its time and peak memory.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/data_set.h"

namespace sheet {
class ExcelServer;
}

namespace bench {

// A fresh name in the temporary folder, unique to this process.
std::string tempName(const std::string& stem);

// A temporary data folder, made current while it lives; `fill` writes its contents (tables,
// velm.ini) and says whether it could.
class DataFolder {
 public:
  DataFolder(const std::string& stem, const std::function<bool(std::string& error)>& fill);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_, path_;
  bool ok_ = false;
  std::string error_;
};

// The tables of `data` written into the current folder.
bool writeData(const demo::DataSet& data, std::string& error);

// Makes "Excel.Application" start a server this helper remembers, so the benchmark can write
// its active workbook itself.
void registerBenchServer();
// The last started server's active workbook written to `path`.
bool writeActiveBook(const std::string& path);

// One run of a whole program in a folder: wall time and the child's peak resident memory.
struct ChildRun {
  bool ok = false;
  double seconds = 0;
  double peakBytes = 0;
  std::string failure;
};
ChildRun runChild(const std::string& program, const std::string& folder,
                  const std::vector<std::string>& args);

}  // namespace bench
