// Every file-system step of replacing or creating a table failed in turn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/create_new.h"
#include "tests/platform/files/lines.h"
#include "tests/support/every_step.h"

namespace {

using namespace filestest;
using files::TableFile;
using output::Call;
using test_support::StepCase;

// A setup that leaves the run's folder empty, for the cases that create where nothing is.
void nothing() {}

// The tables the runs start from, made once and copied into each run's folder.
class ReplaceSteps : public TempFolder {
 protected:
  // LINES gets one record and mode 0640, and CONV0001 gets two. They are made once here, and
  // copies() puts them in each run's folder.
  void SetUp() override {
    TempFolder::SetUp();
    TableFile t(linesLayout());
    makeLines(t, {{1, 1, 9}});
    t.close();
    ::chmod("LINES.TPS", 0640);
    TableFile conv(linesLayout(), "CONV0001");
    makeLines(conv, {{1, 1, 1}, {1, 1, 2}});
    conv.close();
  }

  std::function<void()> copies(std::vector<std::string> names) const {
    // The source folder is captured by value. Files are copied into whatever folder is current
    // when the step runs.
    return [names, from = folder_] {
      for (const std::string& name : names) std::filesystem::copy_file(from / name, name);
    };
  }
};

bool create() {
  TableFile t(linesLayout());
  t.create();
  return files::errorCode() == 0;
}

bool createIfMissing() {
  TableFile t(linesLayout());
  files::createIfMissing(t);
  return files::errorCode() == 0;
}

bool copyOver() {
  TableFile conv(linesLayout(), "CONV0001");
  files::copy(conv, "LINES");
  return files::errorCode() == 0;
}

TEST_F(ReplaceSteps, AFailedStepLeavesTheOldTableOrTheWholeNewOneAndNoTemporary) {
  using Refused = std::vector<std::pair<Call, int>>;
  // Each list names calls made to fail with the given errno. Refusing rename-no-replace sends
  // createIfMissing through a link; refusing link as well sends it through a copy.
  const Refused plain;
  const Refused noNoReplace{{Call::RenameNoReplace, EINVAL}};
  const Refused noLink{{Call::RenameNoReplace, EINVAL}, {Call::Link, EPERM}};
  const StepCase cases[] = {
      {"create over a table", plain, "LINES.TPS", copies({"LINES.TPS"}), create},
      {"create where nothing is", plain, "LINES.TPS", nothing, create},
      {"copy over a table", plain, "LINES.TPS", copies({"LINES.TPS", "CONV0001.TPS"}), copyOver},
      {"create only where nothing is", plain, "LINES.TPS", nothing, createIfMissing},
      {"create only where nothing is, by link", noNoReplace, "LINES.TPS", nothing, createIfMissing},
      {"create only where nothing is, by copy", noLink, "LINES.TPS", nothing, createIfMissing},
  };
  // checkEveryStep fails each step of the case in turn.
  for (const StepCase& c : cases) test_support::checkEveryStep(c);
}

}  // namespace
