#pragma once
// Checks that lean on tools from outside the build (LibreOffice, pdftotext, Debian's python3
// with openpyxl, python-docx or xlrd). On a developer's machine a missing tool skips the test;
// where CI or ORVEX_OFFICE is set it fails it, so a run there never passes on checks it did not
// make.
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace test_support {

inline bool officeToolsRequired() {
  return std::getenv("CI") != nullptr || std::getenv("ORVEX_OFFICE") != nullptr;
}

// The commands of `names` not found on PATH, joined by ", "; empty when all are there.
inline std::string missingCommands(std::initializer_list<const char*> names) {
  std::string missing;
  for (const char* name : names) {
    const std::string probe = std::string("command -v '") + name + "' >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0)
      missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  return missing;
}

// The modules of `names` that /usr/bin/python3 cannot import, as missingCommands.
inline std::string missingPythonModules(std::initializer_list<const char*> names) {
  std::string missing;
  for (const char* name : names) {
    const std::string probe =
        std::string("/usr/bin/python3 -c 'import ") + name + "' >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0)
      missing += (missing.empty() ? "" : ", ") + std::string("python3 module ") + name;
  }
  return missing;
}

// Whether a reader's reason for returning nothing is a tool that is not there (the e2e readers
// say "... is not installed"), rather than a file it could not read.
inline bool isMissingTool(const std::string& why) {
  return why.find("not installed") != std::string::npos;
}

}  // namespace test_support

// Skips the test, or fails it where the tools are required, when `missing` (a text from
// missingCommands / missingPythonModules, or a reader's "not installed" reason) is not empty.
// Returns from the test body like GTEST_SKIP and FAIL do.
#define ORVEX_REQUIRE_TOOLS(missing)                                            \
  do {                                                                          \
    const std::string orvex_missing_ = (missing);                               \
    if (!orvex_missing_.empty()) {                                              \
      if (::test_support::officeToolsRequired())                                \
        FAIL() << orvex_missing_ << ": needed where CI or ORVEX_OFFICE is set"; \
      GTEST_SKIP() << orvex_missing_ << " (not installed)";                     \
    }                                                                           \
  } while (0)

// An independent reader's result: nothing because its tool is missing skips (or fails, as
// above); nothing for any other reason fails the test.
#define ORVEX_REQUIRE_READ(result, why)                                 \
  do {                                                                  \
    if (!(result)) {                                                    \
      if (::test_support::isMissingTool(why)) ORVEX_REQUIRE_TOOLS(why); \
      FAIL() << "the independent reader found nothing: " << (why);      \
    }                                                                   \
  } while (0)
