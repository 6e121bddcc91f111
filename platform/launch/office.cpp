/*
 * Turns paths into file URLs, finds an absolute temporary folder, makes private folders that
 * remove themselves, and runs the office suite's headless converter. convertWithOffice uses the
 * others in order: it looks the converter up through the current launcher and predicts the output
 * name. It refuses when that name is taken, makes a throwaway profile folder, runs the converter
 * and then checks that the predicted file appeared.
 */
#include "platform/launch/launch.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>

namespace launch {

namespace fs = std::filesystem;

std::string fileUrl(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  // When the path cannot be made absolute it is encoded as given, possibly relative.
  if (ec) absolute = path;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Iterating as unsigned char keeps bytes above 0x7F positive, so byte 0xE9 becomes "%E9" and a
  // blank becomes "%20".
  for (const unsigned char c : absolute.string()) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

fs::path temporaryFolder() {
  std::error_code ec;
  fs::path folder = fs::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  const fs::path absolute = fs::absolute(folder, ec);
  // A failed absolute() answers the folder unchanged rather than an empty path.
  return ec ? folder : absolute;
}

PrivateFolder::PrivateFolder(const std::string& prefix) {
  std::string pattern = (temporaryFolder() / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the six X's in place and creates the folder with mode 0700; on failure path_
  // stays empty and errno is left set for the caller.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::optional<fs::path> convertWithOffice(const fs::path& input, const std::string& filter,
                                          const fs::path& outputFolder, std::string& error,
                                          std::chrono::seconds limit) {
  const std::optional<std::string> office = findProgram("soffice");
  if (!office) {
    error = "LibreOffice (soffice) is not on PATH";
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path source = fs::absolute(input, ec);
  const fs::path folder = fs::absolute(outputFolder, ec);
  // Only the extension before any colon names the file: input "report.odt" with filter "doc:MS
  // Word 97" gives <folder>/report.doc, and "pdf" (no colon, so find answers npos) gives
  // report.pdf.
  const fs::path output =
      folder / (source.stem().string() + "." + filter.substr(0, filter.find(':')));
  // A file already there would be replaced, or taken for the converter's work when it failed.
  if (fs::symlink_status(output, ec).type() != fs::file_type::not_found) {
    error = output.string() + " already exists";
    return std::nullopt;
  }
  // Its own profile, so that a running office suite of the user is neither used nor disturbed.
  const PrivateFolder profile("orvex-office-");
  if (profile.path().empty()) {
    // errno is read right after the folder failed, before any other call can change it.
    error = std::string("no temporary folder for the office profile: ") + std::strerror(errno);
    return std::nullopt;
  }
  // Goes through launcher(), so a recording launcher in tests receives exactly these arguments.
  const Outcome ran =
      run(*office,
          {"--headless", "--norestore", "-env:UserInstallation=" + fileUrl(profile.path()),
           "--convert-to", filter, "--outdir", folder.string(), source.string()},
          limit);
  if (!ran.ok()) {
    error = ran.reason;
    return std::nullopt;
  }
  // A clean exit is not enough: the converter can finish without writing the file.
  if (!fs::is_regular_file(output, ec)) {
    error = "LibreOffice (soffice) produced no " + output.filename().string() + " from " +
            source.filename().string();
    return std::nullopt;
  }
  return output;
}

}  // namespace launch
