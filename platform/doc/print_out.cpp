#include "platform/doc/print_out.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/doc/package.h"
#include "platform/text/number.h"

extern char** environ;

namespace doc {

namespace {

namespace fs = std::filesystem;

// The program's full path when a folder of PATH holds it as an executable.
std::optional<fs::path> onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// Runs the program and waits; its output goes to /dev/null so that it never mixes with ours.
bool run(const fs::path& program, const std::vector<std::string>& args, std::string& error) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = name + ": " + std::strerror(rc);
    return false;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = name + ": " + std::strerror(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = program.filename().string() + " failed";
    return false;
  }
  return true;
}

// A private folder for the document and its PDF, removed on every way out.
struct WorkFolder {
  fs::path path;
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvex-print-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~WorkFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

bool printDocument(const Document& document, int copies, std::string& error) {
  const std::optional<fs::path> converter = onPath("soffice");
  if (!converter) {
    error = "no office suite (soffice) to convert the document to PDF";
    return false;
  }
  const std::optional<fs::path> lp = onPath("lp");
  if (!lp) {
    error = "no printer: the print spooler's lp is not installed";
    return false;
  }
  if (copies < 1) {
    error = "the number of copies must be at least 1";
    return false;
  }
  WorkFolder work;
  if (work.path.empty()) {
    error = std::string("no temporary folder: ") + std::strerror(errno);
    return false;
  }
  const fs::path docx = work.path / "document.docx";
  if (!saveDocx(docx, document, error)) return false;
  // Its own profile folder, so that a running office suite of the user is not disturbed.
  const std::string profile = "-env:UserInstallation=file://" + (work.path / "profile").string();
  if (!run(*converter,
           {profile, "--headless", "--convert-to", "pdf", "--outdir", work.path.string(),
            docx.string()},
           error))
    return false;
  const fs::path pdf = work.path / "document.pdf";
  if (!fs::exists(pdf)) {
    error = "the document could not be converted to PDF";
    return false;
  }
  return run(*lp, {"-n", text::numberText(copies), pdf.string()}, error);
}

}  // namespace doc
