// Every file-system step of the output service failed in turn, on file systems with and without
// a rename that refuses to replace and with and without hard links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/output/output.h"
#include "tests/platform/output/temp_folder.h"
#include "tests/support/every_step.h"

namespace {

using output::Call;
using outputtest::spill;
using test_support::StepCase;

const std::string kNew(3000, 'n');

void oldIni() {
  spill("x.ini", "old content");
  ::chmod("x.ini", 0640);
}

void nothing() {}

bool replaceIni() {
  return output::replaceFile("x.ini", output::bytes(kNew)).ok();
}

bool createDocument() {
  return output::createFile("Document1.docx", output::bytes(kNew)).ok();
}

// Book1 is taken, so the write also meets a name it must pass over.
void book1Taken() {
  spill("Book1.xlsx", "someone's book");
}

bool firstFreeBook() {
  const auto out = output::createFirstFree(".", "Book", ".xlsx", output::bytes(kNew));
  return out.ok() && out.path == "./Book2.xlsx";
}

TEST(EveryStep, AFailedStepLeavesTheOldFileOrTheWholeNewOneAndNoTemporary) {
  using Refused = std::vector<std::pair<Call, int>>;
  const Refused plain;
  const Refused noNoReplace{{Call::RenameNoReplace, EINVAL}};
  const Refused noLink{{Call::RenameNoReplace, EINVAL}, {Call::Link, EPERM}};
  const StepCase cases[] = {
      {"replace", plain, "x.ini", oldIni, replaceIni},
      {"replace where nothing is", plain, "x.ini", nothing, replaceIni},
      {"replace where nothing is, by link", noNoReplace, "x.ini", nothing, replaceIni},
      {"replace where nothing is, by copy", noLink, "x.ini", nothing, replaceIni},
      {"create", plain, "Document1.docx", nothing, createDocument},
      {"create by link", noNoReplace, "Document1.docx", nothing, createDocument},
      {"create by copy", noLink, "Document1.docx", nothing, createDocument},
      {"first free name", plain, "Book2.xlsx", book1Taken, firstFreeBook},
      {"first free name by link", noNoReplace, "Book2.xlsx", book1Taken, firstFreeBook},
      {"first free name by copy", noLink, "Book2.xlsx", book1Taken, firstFreeBook},
  };
  for (const StepCase& c : cases) test_support::checkEveryStep(c);
}

}  // namespace
