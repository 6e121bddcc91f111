/*
 * Keeps settings stored with update(section, key, value) in a map until the no-argument update()
 * merges them into the file and rewrites it. The map is keyed by the upper-cased section and key,
 * so names match without regard to case, and each file line is passed through text::fromUtf8
 * before it is matched. fetch prefers a stored value over the file's. init drops anything stored
 * earlier, and kill writes the stored values before it forgets them.
 */
#include "platform/ui/ini_class.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/output/output.h"
#include "platform/runtime/ini.h"
#include "platform/text/cp1252.h"

namespace ui {

namespace {

// Strips spaces, tabs and carriage returns from both ends; an all-blank line gives an empty view.
// For example, "  [Main] \r" becomes "[Main]".
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// "[name]" -> upper-case name; nullopt for any other line.
std::optional<std::string> sectionOf(std::string_view line) {
  const std::string_view t = trim(line);
  // Both brackets must be present, so "[" alone is not a header; "[ ]" gives an empty name.
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
  return text::upper(trim(t.substr(1, t.size() - 2)));
}

std::optional<std::string> keyOf(std::string_view line) {
  const std::string_view t = trim(line);
  // Comment lines, section headers and lines without '=' are never keys. For example, "width = 10"
  // gives "WIDTH".
  if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return text::upper(trim(t.substr(0, eq)));
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // A file that cannot be opened yields no lines. Each trailing '\r' is dropped so that CRLF lines
  // compare like LF lines.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

void IniClass::init(std::string_view fileName, int argument1, int argument2) {
  fileName_ = std::string(fileName);
  argument1_ = argument1;
  argument2_ = argument2;
  // Values stored under an earlier file name are dropped so they never reach the new file.
  pending_.clear();
  initialised_ = true;
}

std::string IniClass::fetch(std::string_view section, std::string_view key,
                            std::string_view defaultValue) const {
  // The upper-cased pair matches the map key that update(section, key, value) stores.
  const auto it = pending_.find({text::upper(section), text::upper(key)});
  if (it != pending_.end()) return it->second.value;
  return runtime::getIni(section, key, defaultValue, fileName_);
}

void IniClass::update(std::string_view section, std::string_view key, std::string_view value) {
  // Storing the same names again in any case replaces the value and the spelling that will be
  // written.
  pending_[{text::upper(section), text::upper(key)}] =
      Entry{std::string(section), std::string(key), std::string(value)};
}

bool IniClass::update() {
  // Nothing to write returns true and leaves error_ as it was.
  if (!initialised_ || pending_.empty() || fileName_.empty()) return true;
  std::vector<std::string> lines = readLines(fileName_);
  for (const auto& [names, entry] : pending_) {
    const std::string line = text::toUtf8(entry.key) + "=" + text::toUtf8(entry.value);
    std::optional<std::size_t> sectionEnd;  // where a new key of the section goes
    bool replaced = false;
    std::string current;
    // Every non-header line of the target section moves sectionEnd past it, so a new key goes
    // after the section's last line. The scan stops at the first matching key.
    for (std::size_t i = 0; i < lines.size() && !replaced; ++i) {
      if (auto s = sectionOf(text::fromUtf8(lines[i]))) {
        current = *s;
        continue;
      }
      if (current != names.first) continue;
      sectionEnd = i + 1;
      if (keyOf(text::fromUtf8(lines[i])) == names.second) {
        lines[i] = line;
        replaced = true;
      }
    }
    if (replaced) continue;
    // The section has a header but no lines under it: the key goes right after the header, or
    // after the last such header if it repeats.
    if (!sectionEnd) {
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (sectionOf(text::fromUtf8(lines[i])) == names.first) sectionEnd = i + 1;
      }
    }
    if (sectionEnd) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), line);
    } else {
      // The section is absent, so it is appended at the end with the spelling given to update.
      lines.push_back("[" + text::toUtf8(entry.section) + "]");
      lines.push_back(line);
    }
  }
  std::string content;
  // Every line, including the last, ends in CRLF.
  for (const std::string& l : lines) content.append(l).append("\r\n");
  const output::Outcome out = output::replaceFile(fileName_, output::bytes(content));
  error_ = out ? std::string() : out.failure->message();
  return out.ok();
}

bool IniClass::kill() {
  const bool ok = update();
  pending_.clear();
  initialised_ = false;
  return ok;
}

}  // namespace ui
