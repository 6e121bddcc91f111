#pragma once
// Every file the programs write goes through here, so that a file is never seen half-written
// under its final name, whatever stops the program: the content goes to a temporary file in
// the target folder, is flushed to the disk, and only then takes the final name (rename to
// replace, link where an existing file must never be replaced), after which the folder entry
// is flushed too. A failure names the step that failed and its error, and the temporary file
// is removed on every failure.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace output {

struct Failure {
  std::string path;    // the final name that was to be written
  std::string step;    // "create", "write", "fsync", "rename", "link", ...
  int error = 0;       // errno of the step; 0 when the step has none
  std::string detail;  // what the writer said, if anything
  // "<path>: <step>: <detail>: <error text>", the parts that are known.
  std::string message() const;
};

struct Outcome {
  std::filesystem::path path;      // the file written (empty on failure)
  std::optional<Failure> failure;  // set on failure
  bool ok() const { return !failure; }
  explicit operator bool() const { return ok(); }
};

// The temporary file handed to the writer: libraries that write by path use `path`, others
// write to `fd` (open for writing, positioned at the start).
struct Temporary {
  const std::string& path;
  int fd;
};
// Fills the temporary file; false when that failed, with what went wrong in `detail` (errno,
// when it was set by the failing call, is reported along with it).
using Fill = std::function<bool(const Temporary& file, std::string& detail)>;

// A Fill that writes `bytes` to the file (the bytes must outlive the call).
Fill bytes(std::string_view bytes);

// Writes the file at `target`, replacing it when it exists (it keeps its mode, owner and
// group; a symbolic link is followed and the file it points to is replaced). A new file gets
// the mode the umask leaves of 0666, and is never put over a file someone else created
// meanwhile. A target that is not a regular file (a folder, a FIFO, a dangling link) is
// refused.
Outcome replaceFile(const std::filesystem::path& target, const Fill& fill);

// Writes a new file at `target`; fails (step "link", EEXIST) when the name is taken.
Outcome createFile(const std::filesystem::path& target, const Fill& fill);

// Writes a new file under the first free name <stem>1<ext>, <stem>2<ext> ... in `folder`;
// no existing file is ever replaced, even one created meanwhile.
Outcome createFirstFree(const std::filesystem::path& folder, std::string_view stem,
                        std::string_view ext, const Fill& fill);

}  // namespace output
