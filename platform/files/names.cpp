/*
 * Turns a declared table name into a path. The name is clipped, converted to UTF-8, split into
 * folder and file, and given ".TPS" when it has no extension. It is then matched against the
 * folder's entries: an exact spelling first, otherwise the first case-free match. Lock, journal
 * and temporary names derive from the resolved name, and tempOwner reads the process id back out
 * of a temporary name.
 */
#include "platform/files/names.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>

#include "platform/text/cp1252.h"

namespace files::names {

namespace {

std::string join(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
}

}  // namespace

Resolved resolve(std::string_view declared) {
  std::string utf8 = text::toUtf8(text::clip(declared));
  Resolved r;
  const auto slash = utf8.rfind('/');
  if (slash == std::string::npos) {
    r.folder = ".";
    r.fileName = utf8;
  } else {
    r.folder = slash == 0 ? "/" : utf8.substr(0, slash);
    r.fileName = utf8.substr(slash + 1);
  }
  const auto dot = r.fileName.rfind('.');
  // A leading dot alone is not an extension, so ".hidden" becomes ".hidden.TPS".
  if (dot == std::string::npos || dot == 0) r.fileName += ".TPS";

  const std::string wanted = text::upper(text::fromUtf8(r.fileName));
  std::string found;
  if (DIR* dir = opendir(r.folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string candidate = e->d_name;
      if (candidate == r.fileName) {
        found = candidate;
        break;
      }
      // An exact spelling ends the scan and wins over a case-free match found earlier; among
      // case-free matches only the first is kept.
      if (found.empty() && text::upper(text::fromUtf8(candidate)) == wanted) found = candidate;
    }
    closedir(dir);
  }
  if (!found.empty()) {
    r.fileName = found;
    r.exists = true;
  } else {
    // With no match the upper-case form is used: "formulas" becomes "formulas.TPS" and then
    // "FORMULAS.TPS".
    r.fileName = text::toUtf8(wanted);
  }
  r.path = join(r.folder, r.fileName);
  return r;
}

std::string lockPath(const Resolved& r) {
  return join(r.folder, "." + r.fileName + ".lock");
}

std::string journalPath(const Resolved& r) {
  return r.path + "-journal";
}

std::string tempPath(const Resolved& r) {
  static std::atomic<unsigned> counter{0};
  // The process id plus a per-process counter keeps names distinct across processes and across
  // calls within one process.
  return join(r.folder, "." + r.fileName + ".tmp" + std::to_string(getpid()) + "." +
                            std::to_string(counter.fetch_add(1)));
}

long tempOwner(std::string_view fileName) {
  // "." NAME ".tmp" PID "." COUNTER, maybe followed by "-journal".
  constexpr std::string_view kJournal = "-journal";
  if (fileName.ends_with(kJournal)) fileName.remove_suffix(kJournal.size());
  if (fileName.size() < 2 || fileName.front() != '.') return 0;
  const auto lastDot = fileName.rfind('.');
  const auto tmp = fileName.rfind(".tmp", lastDot == 0 ? 0 : lastDot - 1);
  if (lastDot == std::string_view::npos || tmp == std::string_view::npos || tmp == 0) return 0;
  auto digits = [](std::string_view d) {
    return !d.empty() && d.size() <= 10 &&
           d.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // For ".A.TPS.tmp123.4-journal", the suffix is dropped, lastDot sits before "4", ".tmp" is found
  // before it, and the pid text is "123".
  const std::string_view pid = fileName.substr(tmp + 4, lastDot - tmp - 4);
  if (!digits(pid) || !digits(fileName.substr(lastDot + 1))) return 0;
  long value = 0;
  for (char c : pid) value = value * 10 + (c - '0');
  return value;
}

}  // namespace files::names
