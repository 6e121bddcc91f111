#pragma once
// Reading settings from INI files. Only reading: nothing here ever writes a file.
#include <string>
#include <string_view>

namespace runtime {

// GETINI: the value of `key` in `section` of `file`, or `defaultValue` when the file, the
// section or the key is missing. Section and key names are compared without regard to case;
// the first matching line in the file wins, also across repeated sections. Lines whose first
// non-blank character is ";" are comments; a line without "=" is ignored. Blanks (spaces and
// tabs) around names and values are removed; a present but empty value is returned empty.
// The value comes back as Windows-1252: a file that is valid UTF-8 with non-ASCII text is
// converted, any other file is taken as Windows-1252 already. A UTF-8 byte order mark is
// skipped. `file` is a path as the file system names it; a "\" in it is taken as "/".
std::string getIni(std::string_view section, std::string_view key, std::string_view defaultValue,
                   std::string_view file);

// The same lookup on text already in memory (the file's bytes).
std::string findIniValue(std::string_view contents, std::string_view section, std::string_view key,
                         std::string_view defaultValue);

// SHORTPATH: there is no short form of a folder name here, so it is the folder itself; an
// empty name means the current folder. No trailing "/".
std::string shortPath(std::string_view path = {});

// A file name joined to a folder with "/" (an empty folder leaves the name alone).
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace runtime
