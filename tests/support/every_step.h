#pragma once
// A write checked at every one of its file-system steps: run once to learn the steps, then once
// per step with that step failing. Whatever fails, the target holds the old file (same bytes,
// same mode) or the whole new one, nothing else in the folder changed, no temporary file is
// left, and the failure is reported.
//
// A few steps may fail without the write failing, since nothing is lost by them: giving the
// file its owner (only a privileged user can), closing a descriptor that was only read, and
// removing the temporary name once the new file has its own (the next run removes what stays).
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/output/file_system.h"

namespace test_support {

struct StepCase {
  const char* name;
  // What the file system cannot do at all, as errno per call (a file system without hard
  // links answers EPERM to every link).
  std::vector<std::pair<output::Call, int>> refused;
  std::string target;           // the file written, in the folder
  std::function<void()> setUp;  // fills the folder (the current one) before the write
  std::function<bool()> write;  // the write; true when it reported success
};

namespace every_step {

struct FileState {
  bool exists = false;
  std::string bytes;
  mode_t mode = 0;
  bool operator==(const FileState&) const = default;
};

inline FileState stateOf(const std::string& path) {
  FileState s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.mode = st.st_mode & 07777;
  std::ifstream in(path, std::ios::binary);
  s.bytes.assign(std::istreambuf_iterator<char>(in), {});
  return s;
}

// Every name in the current folder, hidden ones included, with what it holds.
inline std::map<std::string, FileState> folder() {
  std::map<std::string, FileState> all;
  for (const auto& e : std::filesystem::directory_iterator("."))
    all[e.path().filename().string()] = stateOf(e.path().string());
  return all;
}

struct Run {
  bool succeeded = false;
  std::map<std::string, FileState> before, after;
  std::vector<output::FaultyFileSystem::Record> calls;
};

// Runs the case in a fresh folder under `base`, with the n-th call of `call` failing (none
// when n is 0).
inline Run runOnce(const StepCase& c, const std::filesystem::path& base, int runNumber,
                   output::Call call, int n) {
  const std::filesystem::path dir = base / std::to_string(runNumber);
  std::filesystem::create_directory(dir);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  Run run;
  c.setUp();
  run.before = folder();
  output::FaultyFileSystem faulty;
  for (const auto& [refusedCall, error] : c.refused) faulty.refuse(refusedCall, error);
  if (n > 0) faulty.failAt(call, n, EIO);
  output::setFileSystem(&faulty);
  run.succeeded = c.write();
  output::setFileSystem(nullptr);
  run.calls = faulty.records();
  run.after = folder();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  return run;
}

// Whether the step, as the run without failures made it, may fail without the write failing.
inline bool harmless(const output::FaultyFileSystem::Record& clean) {
  switch (clean.call) {
    case output::Call::Chown:
      return true;
    case output::Call::Close:
      return !clean.writable;
    case output::Call::Unlink:
      // A name the write made and removed again; a name it found missing is no temporary.
      return clean.error == 0;
    default:
      return false;
  }
}

// The name a failed removal left (temporary names differ from run to run).
inline std::string failedRemoval(const Run& run) {
  for (const auto& call : run.calls) {
    if (call.call == output::Call::Unlink && call.failedWith == EIO)
      return std::filesystem::path(call.path).filename().string();
  }
  return {};
}

}  // namespace every_step

inline void checkEveryStep(const StepCase& c) {
  using namespace every_step;
  SCOPED_TRACE(c.name);
  char pattern[] = "/tmp/orvex-steps-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path base = pattern;
  int runNumber = 0;

  const Run clean = runOnce(c, base, runNumber++, output::Call::Open, 0);
  ASSERT_TRUE(clean.succeeded) << "the write fails with no step failing";
  const FileState oldFile = clean.before.count(c.target) ? clean.before.at(c.target) : FileState{};
  ASSERT_TRUE(clean.after.count(c.target)) << "the write left no " << c.target;
  const FileState newFile = clean.after.at(c.target);
  ASSERT_NE(oldFile, newFile) << "the write changed nothing";

  std::map<output::Call, int> seen;
  for (const auto& call : clean.calls) {
    const int n = ++seen[call.call];
    bool refused = false;
    for (const auto& r : c.refused) refused |= r.first == call.call;
    if (refused) continue;
    SCOPED_TRACE("failing " + std::string(output::callName(call.call)) + " #" + std::to_string(n) +
                 " (" + call.path + ")");
    const Run run = runOnce(c, base, runNumber++, call.call, n);
    const bool mayPass = harmless(call);
    const std::string mayStay = mayPass ? failedRemoval(run) : std::string();
    if (!mayPass) {
      EXPECT_FALSE(run.succeeded) << "the failure was not reported";
    }
    const FileState now = run.after.count(c.target) ? run.after.at(c.target) : FileState{};
    EXPECT_TRUE(now == oldFile || now == newFile)
        << c.target << " holds neither the old file nor the new one";
    for (const auto& [name, state] : run.before) {
      if (name == c.target) continue;
      EXPECT_TRUE(run.after.count(name) && run.after.at(name) == state) << name << " changed";
    }
    for (const auto& [name, state] : run.after) {
      if (name == c.target || run.before.count(name) || clean.after.count(name)) continue;
      EXPECT_EQ(name, mayStay) << "left behind";
    }
  }
  std::filesystem::remove_all(base);
}

}  // namespace test_support
