#pragma once
// Table file names: the declared name (Windows-1252, maybe without extension) to the path of
// the file in its folder, found without regard to case.
#include <string>
#include <string_view>

namespace files::names {

struct Resolved {
  std::string path;      // UTF-8 path of the file (the existing one, or the one to create)
  std::string folder;    // UTF-8 folder, "." for the current one
  std::string fileName;  // UTF-8 name inside the folder
  bool exists = false;
};

// ".TPS" is added to a name without extension. When no file matches, the path names the
// upper-case form, which is what a new file is called.
Resolved resolve(std::string_view declared);

std::string lockPath(const Resolved& r);     // the hidden ".NAME.TPS.lock" beside the file
std::string journalPath(const Resolved& r);  // the file's "-journal"
std::string tempPath(const Resolved& r);     // a fresh hidden temporary name beside the file

// The process id in a name that tempPath() made (or its "-journal"), 0 for any other name.
long tempOwner(std::string_view fileName);

}  // namespace files::names
