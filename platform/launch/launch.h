#pragma once
// Starting outside programs (the office suite's converter, the print spooler's lp). One way for
// all of them: no shell, PATH entries that are empty or relative skipped (so a program planted
// in the current folder is never taken), standard streams to /dev/null, the child in a process
// group of its own that is ended when it outlives its time limit.
//
// Every start goes through launcher(): the system's in the programs, a recording in tests.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launch {

// Generous: a cold office suite on a loaded machine takes a while to convert a long file.
inline constexpr std::chrono::seconds kDefaultTimeLimit{120};

struct Outcome {
  bool started = false;
  bool timedOut = false;
  int exitStatus = -1;  // when it exited
  int signal = 0;       // when a signal ended it
  // Empty when it ran and exited with 0; otherwise what went wrong, naming the program
  // ("soffice did not finish within 120 s").
  std::string reason;
  bool ok() const { return reason.empty(); }
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  // The full path of an executable named `name` in a folder of PATH; nullopt when none holds
  // one. A name with a slash is not looked up: it is answered as given when it is executable.
  virtual std::optional<std::string> findProgram(std::string_view name) = 0;
  // Runs `program` (a path, as findProgram answers) with `args` and waits for it, at most
  // `limit`: then the child's process group gets SIGTERM and, if it lingers, SIGKILL.
  virtual Outcome run(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds limit) = 0;
};

// Starts programs for real (posix_spawn). An unset PATH searches the system's default folders.
class SystemLauncher : public Launcher {
 public:
  std::optional<std::string> findProgram(std::string_view name) override;
  Outcome run(const std::string& program, const std::vector<std::string>& args,
              std::chrono::seconds limit) override;
};

// Starts nothing: keeps each run asked for. findProgram answers "/stand-in/<name>" for the
// names it was given; a run answers what `respond` answers (a clean exit when unset), so a test
// can write the file the real program would have written.
class RecordingLauncher : public Launcher {
 public:
  struct Launch {
    std::string program;
    std::vector<std::string> args;
    std::chrono::seconds limit{0};
  };
  using Respond = std::function<Outcome(const Launch&)>;

  explicit RecordingLauncher(std::vector<std::string> programs = {"soffice", "lp"});
  std::optional<std::string> findProgram(std::string_view name) override;
  Outcome run(const std::string& program, const std::vector<std::string>& args,
              std::chrono::seconds limit) override;

  void setRespond(Respond respond);
  std::vector<Launch> launches() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> programs_;
  std::vector<Launch> launches_;
  Respond respond_;
};

// The launcher every start uses; the system's unless set. nullptr goes back to the system's.
Launcher& launcher();
void setLauncher(std::shared_ptr<Launcher> launcher);

// Shorthands through launcher().
std::optional<std::string> findProgram(std::string_view name);
Outcome run(const std::string& program, const std::vector<std::string>& args,
            std::chrono::seconds limit = kDefaultTimeLimit);

// `path` as a file:// URL, every byte but the unreserved ones and '/' percent-encoded (so a
// blank, '%', '#', '?' or a non-ASCII byte survives). A relative path is made absolute first.
std::string fileUrl(const std::filesystem::path& path);

// The system's temporary folder ($TMPDIR, else /tmp) as an absolute path: a relative TMPDIR
// is taken from the current folder, so that the paths handed to a child mean the same to it.
std::filesystem::path temporaryFolder();

// A new folder of our own (mode 0700) under temporaryFolder(), named "<prefix>XXXXXX"; removed
// with what it holds when dropped. path() is empty, and errno says why, when it could not be made.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& prefix);
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Converts `input` with the office suite's headless converter:
//   soffice --headless --norestore -env:UserInstallation=<fileUrl of a private profile folder>
//           --convert-to <filter> --outdir <outputFolder> <input>
// `filter` is the converter's target: an extension, optionally with its filter name after a
// colon ("pdf", "doc:MS Word 97", "xls:MS Excel 97", "odt"). The converter names its output
// after the input: <outputFolder>/<input's stem>.<extension of filter>. That name must not
// exist yet: `outputFolder` is meant to be a private folder of the caller (a PrivateFolder),
// from which the caller moves the result to where it belongs. The profile folder is made for
// this one call (so a running office suite of the user is neither used nor disturbed) and
// removed afterwards.
//
// Answers the produced file's path, or nullopt with `error` saying why: "LibreOffice (soffice)
// is not on PATH", the converter's time limit or exit status, or no output produced.
std::optional<std::filesystem::path> convertWithOffice(
    const std::filesystem::path& input, const std::string& filter,
    const std::filesystem::path& outputFolder, std::string& error,
    std::chrono::seconds limit = kDefaultTimeLimit);

}  // namespace launch
