// Writes a demo data folder: the tables of one feed mill's complex with four solved formulas,
// OUTPUT as the formulation program leaves it for the report, the two workbooks the matrix
// imports read, and velm.ini asking for the report (the solution workbook when none is given)
// with every key set.
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/demo_folder.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> [report number]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const int reporte = argc == 3 ? std::atoi(argv[2]) : 1;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "cannot use folder %s\n", folder.c_str());
    return 1;
  }
  std::string error;
  if (!demo::writeDemoFolder(reporte, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", std::filesystem::current_path().c_str());
  return 0;
}
