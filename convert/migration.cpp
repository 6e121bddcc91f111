#include "convert/migration.h"

#include "convert/progress.h"
#include "platform/files/deny_writers.h"
#include "platform/files/table_file.h"
#include "platform/ui/screen.h"

namespace convert {

namespace {
constexpr const char* kTargetName = "CONV0001";

std::string errorMessage(int code) {
  return "Error: " +
         (code == files::kFileSystemError ? files::fileErrorText() : files::errorText());
}
}  // namespace

Migration::Migration(ui::Window& progress) : progress_(progress) {}

int Migration::CHECKERROR() {
  const int code = files::errorCode();
  if (code == files::kNoError) return 0;
  ui::screen().message(caption_, errorMessage(code));
  return code;
}

int Migration::run(const ProgramDef& program) {
  caption_ = std::string(program.name);
  const std::size_t n = program.tables.size();
  int status = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Outcome outcome = convertTable(program.tables[i], program.passConverted);
    if (outcome == Outcome::Stopped) return 1;
    // A CONV0001 that could not be deleted is reported; the table itself is converted, and the
    // next table's CREATE replaces the leftover.
    if (outcome == Outcome::ConvertedLeftover) status = 1;
    // The window of the last table stays open until the program ends.
    if (outcome != Outcome::Passed && i + 1 < n) progress_.close();
  }
  return status;
}

bool Migration::alreadyConverted(const TableStep& step) {
  files::TableFile probe(step.newLayout(), SOURCENAME);
  probe.open(files::kReadOnlyDenyNone);
  const bool converted = files::errorCode() == files::kNoError;
  probe.close();
  return converted;
}

Migration::Outcome Migration::convertTable(const TableStep& step, bool passConverted) {
  SOURCENAME = std::string(step.fileName);
  TARGETNAME = kTargetName;

  files::TableFile from(step.oldLayout(), SOURCENAME);
  from.open(files::kReadWriteDenyWrite);
  if (files::errorCode() == files::kInvalidRecordDeclaration && passConverted) {
    const std::string refused = errorMessage(files::kInvalidRecordDeclaration);
    if (alreadyConverted(step)) {
      ui::screen().note(caption_ + ": " + SOURCENAME + " is already in the new layout");
      reach(Checkpoint::Passed);
      return Outcome::Passed;
    }
    ui::screen().message(caption_, refused);
    return Outcome::Stopped;
  }
  if (CHECKERROR()) return Outcome::Stopped;
  reach(Checkpoint::Opened);
  from.setFile();

  files::TableFile to(step.newLayout(), TARGETNAME);
  to.create();
  if (CHECKERROR()) return Outcome::Stopped;
  to.open(files::kReadWriteDenyWrite);
  if (CHECKERROR()) return Outcome::Stopped;
  reach(Checkpoint::Created);

  from.stream();
  to.stream();
  progress_.open();
  showCount(progress_, COUNT);
  for (;;) {
    from.next();
    if (files::errorCode() == files::kRecordNotAvailable) break;
    if (CHECKERROR()) return Outcome::Stopped;
    step.assign(from, to);
    to.append();
    if (CHECKERROR()) return Outcome::Stopped;
    ++COUNT;
    showCount(progress_, COUNT);
    reach(Checkpoint::Record);
  }

  from.flush();
  // Records still pending in the batch are part of the copy: a failed flush must stop the run
  // before the keys are built over what made it to the file.
  to.flush();
  if (CHECKERROR()) return Outcome::Stopped;
  reach(Checkpoint::Flushed);
  to.build();
  if (CHECKERROR()) return Outcome::Stopped;
  reach(Checkpoint::Built);

  // From here until the table's file is replaced nobody else may write the table: a write
  // between the close and the replacement would be lost with the old file. The guard takes
  // over from the open, which still keeps writers out.
  files::DenyWriters guard;
  guard.acquire(from);
  if (CHECKERROR()) return Outcome::Stopped;
  from.close();
  to.close();
  if (CHECKERROR()) return Outcome::Stopped;
  reach(Checkpoint::Closed);

  // CONV0001 stays when the copy fails: it may then hold the only converted data.
  files::copy(to, SOURCENAME, guard);
  if (CHECKERROR()) return Outcome::Stopped;
  guard.release();
  reach(Checkpoint::Copied);
  files::remove(to);
  if (CHECKERROR()) return Outcome::ConvertedLeftover;
  reach(Checkpoint::Removed);
  return Outcome::Converted;
}

}  // namespace convert
