/*
 * Helpers for benchmarking the program as a child process. DataFolder makes a fresh temporary
 * folder named after the process id, makes it current and fills it, and on destruction restores
 * the previous folder and deletes the new one. registerBenchServer records the latest Excel server
 * so that writeActiveBook can save its active book. runChild forks, runs the program in a given
 * folder with its output silenced, and reports the wall time and peak memory.
 */
#include "bench/bench_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "platform/ole/container.h"
#include "platform/sheet/book_io.h"
#include "platform/sheet/excel_server.h"

namespace bench {

std::string tempName(const std::string& stem) {
  return (std::filesystem::temp_directory_path() / (stem + std::to_string(::getpid()))).string();
}

DataFolder::DataFolder(const std::string& stem,
                       const std::function<bool(std::string& error)>& fill) {
  previous_ = std::filesystem::current_path();
  path_ = tempName(stem);
  // Any leftover folder of the same name is removed first, so the fill starts from an empty
  // folder.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
  ok_ = fill(error_);
}

DataFolder::~DataFolder() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool writeData(const demo::DataSet& data, std::string& error) {
  return demo::writeTables(data, error);
}

namespace {
sheet::ExcelServer*& latestServer() {
  // Only the most recently created server is kept, and writeActiveBook returns false before any
  // server has been made.
  static sheet::ExcelServer* server = nullptr;
  return server;
}
}  // namespace

void registerBenchServer() {
  ole::registerServer("Excel.Application", [] {
    auto s = std::make_unique<sheet::ExcelServer>();
    latestServer() = s.get();
    return s;
  });
}

bool writeActiveBook(const std::string& path) {
  sheet::ExcelServer* server = latestServer();
  return server && server->state()->active &&
         sheet::writeXlsx(*server->state()->active, path, nullptr);
}

ChildRun runChild(const std::string& program, const std::string& folder,
                  const std::vector<std::string>& args) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    run.failure = "fork failed";
    return run;
  }
  if (pid == 0) {
    // The program talks to the terminal only on trouble; keep the benchmark's output clean.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    // The child exits with 126 for a folder it cannot enter and 127 for a failed exec, so the
    // parent sees a non-zero status either way.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) {
    run.failure = "wait failed";
    return run;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // ru_maxrss is in kilobytes on Linux, so a value of 2048 becomes 2097152 bytes.
  run.peakBytes = double(usage.ru_maxrss) * 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) run.failure = program + " failed (status " + std::to_string(status) + ")";
  return run;
}

}  // namespace bench
