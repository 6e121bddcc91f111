/*
 * Looks up one INI value. getIni turns "\" into "/", and readFile finds the file under its exact
 * name or under a name that differs only in case, then reads its bytes. findIniValue strips a byte
 * order mark, converts valid non-ASCII UTF-8 to Windows-1252 and scans the lines for the first
 * matching key inside a matching section. A missing file, section or key falls back to the
 * default. shortPath and joinPath are plain string helpers for folder names.
 */
#include "platform/runtime/ini.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/text/cp1252.h"

namespace runtime {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (text::upper(a[i]) != text::upper(b[i])) return false;
  }
  return true;
}

// Strict UTF-8 check (no overlongs, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view s, bool& hasNonAscii) {
  hasNonAscii = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    hasNonAscii = true;
    int extra = 0;
    unsigned lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      // After E0 and F0 the second byte's minimum is raised to rule out overlongs; after ED its
      // maximum is lowered to rule out surrogates, and after F4 to stay at or below U+10FFFF.
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text makes the whole text invalid.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      const unsigned min = k == 1 ? lo : 0x80;
      const unsigned max = k == 1 ? hi : 0xBF;
      if (t < min || t > max) return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The file at `path`, or the one in the same folder whose name differs only in case (a file
// copied from Windows may be called VELM.INI); the exact name wins.
std::string findWithoutCase(const std::string& path) {
  std::error_code ec;
  // symlink_status counts a link under the exact name as found even when it dangles; readFile then
  // finds it is not a regular file, and the default is used.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return path;
  const std::filesystem::path p(path);
  const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : ".";
  const std::string wanted = text::upper(text::fromUtf8(p.filename().string()));
  // An error opening or reading the folder ends the search and falls back to the given name; among
  // several case variants, the one the listing yields first wins.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (text::upper(text::fromUtf8(name)) == wanted) return (folder / name).string();
  }
  return path;
}

std::optional<std::string> readFile(const std::string& wanted) {
  std::error_code ec;
  const std::string path = findWithoutCase(wanted);
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string findIniValue(std::string_view contents, std::string_view section, std::string_view key,
                         std::string_view defaultValue) {
  std::string converted;
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const bool bom = contents.substr(0, kBom.size()) == kBom;
  if (bom) contents.remove_prefix(kBom.size());
  bool hasNonAscii = false;
  // Pure ASCII needs no conversion, and text that is not valid UTF-8 is kept as it is, as
  // Windows-1252.
  if (isValidUtf8(contents, hasNonAscii) && hasNonAscii) {
    converted = text::fromUtf8(contents);
    contents = converted;
  }
  const std::string_view wantSection = trim(section);
  const std::string_view wantKey = trim(key);
  bool inSection = false;
  std::size_t pos = 0;
  while (pos < contents.size()) {
    // A "\r\n" ending splits into a line and an empty one, and the empty one is skipped.
    std::size_t end = contents.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = contents.size();
    const std::string_view line = trim(contents.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // A header without "]" also leaves the section, so the keys under it are not taken.
      inSection =
          close != std::string_view::npos && sameName(trim(line.substr(1, close - 1)), wantSection);
      continue;
    }
    if (!inSection) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (sameName(trim(line.substr(0, eq)), wantKey)) return std::string(trim(line.substr(eq + 1)));
  }
  return std::string(defaultValue);
}

std::string getIni(std::string_view section, std::string_view key, std::string_view defaultValue,
                   std::string_view file) {
  std::string path(file);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  const auto contents = readFile(path);
  if (!contents) return std::string(defaultValue);
  return findIniValue(*contents, section, key, defaultValue);
}

namespace {
std::string currentFolder() {
  std::error_code ec;
  auto folder = std::filesystem::current_path(ec);
  return ec ? std::string(".") : folder.native();
}
}  // namespace

std::string shortPath(std::string_view path) {
  std::string out = path.empty() ? currentFolder() : std::string(path);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // No "/" is added after an empty folder or after one that already ends in "/".
  if (!out.empty() && out.back() != '/') out.push_back('/');
  out += name;
  return out;
}

}  // namespace runtime
