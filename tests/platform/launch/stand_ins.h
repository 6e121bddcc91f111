#pragma once
// Stand-in outside programs for tests of whatever prints or converts through the launcher,
// and the environment changes those tests need, undone when they end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace launchtest {

// An environment variable set (or, with nullopt, unset) for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The current folder changed for a scope.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCwd() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

inline void writeProgram(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  ::chmod(path.c_str(), 0755);
}

// A converter that does its work only when its profile is named by a well-formed file URL
// (nothing but unreserved bytes, '/' and %XX escapes) of an existing absolute folder: then it
// writes "<outdir>/<input's stem>.pdf" holding "%PDF-1.4 from <input's name>". Anything else
// ends it with status 1 and no output, as a real one that cannot use its profile gives none.
inline void writeStandInOffice(const std::filesystem::path& bin) {
  writeProgram(bin / "soffice", R"(#!/usr/bin/python3
import os, string, sys, urllib.parse
args = sys.argv[1:]
profiles = [a.split("=", 1)[1] for a in args if a.startswith("-env:UserInstallation=")]
if len(profiles) != 1:
    sys.exit(1)
url = urllib.parse.urlsplit(profiles[0])
plain = set(string.ascii_letters + string.digits + "-._~/%")
folder = urllib.parse.unquote(url.path)
if (url.scheme != "file" or url.netloc or url.query or url.fragment
        or not set(url.path) <= plain or not os.path.isabs(folder) or not os.path.isdir(folder)):
    sys.exit(1)
outdir = args[args.index("--outdir") + 1]
source = os.path.basename(args[-1])
with open(os.path.join(outdir, os.path.splitext(source)[0] + ".pdf"), "w") as pdf:
    pdf.write("%PDF-1.4 from " + source + "\n")
)");
}

// A print spooler's lp that keeps its arguments and the file it was given.
inline void writeStandInLp(const std::filesystem::path& bin, const std::filesystem::path& args,
                           const std::filesystem::path& copy) {
  writeProgram(bin / "lp", "#!/usr/bin/python3\nimport shutil, sys\nopen(" + std::string("'") +
                               args.string() +
                               "', 'w').write(' '.join(sys.argv[1:-1]) + '\\n')\n"
                               "shutil.copyfile(sys.argv[-1], '" +
                               copy.string() + "')\n");
}

}  // namespace launchtest
