// Starting outside programs: finding them on PATH, running them without a shell, the time
// limit, the file URL of a profile folder and the office converter.
#include "platform/launch/launch.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/platform/launch/stand_ins.h"
#include "tests/support/office_tools.h"

namespace {

namespace fs = std::filesystem;
using launchtest::ScopedCwd;
using launchtest::ScopedEnv;
using launchtest::writeProgram;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class Launch : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    dir = folder_.path();
  }
  void TearDown() override { launch::setLauncher(nullptr); }

  launch::PrivateFolder folder_{"orvex-launch-test-"};
  fs::path dir;
};

TEST_F(Launch, FindProgramSkipsEmptyAndRelativePathEntries) {
  // The current folder (a data folder others can write to) holds an lp of its own, and so does
  // a folder reached only by a relative entry.
  const fs::path data = dir / "data", bin = dir / "bin";
  fs::create_directories(data / "rel");
  fs::create_directories(bin / "lp");  // a folder of that name is no program
  writeProgram(data / "lp", "#!/bin/sh\n");
  writeProgram(data / "rel" / "lp", "#!/bin/sh\n");
  writeProgram(dir / "lp", "#!/bin/sh\n");
  const ScopedCwd cwd(data);
  struct Case {
    std::string path;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {":", std::nullopt},
      {"::rel:.:..:./rel", std::nullopt},
      {":rel:" + bin.string() + ":" + dir.string() + "/", (dir / "lp").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("PATH=" + c.path);
    const ScopedEnv path("PATH", c.path);
    EXPECT_EQ(launch::findProgram("lp"), c.found);
  }
  // A name with a slash is taken as given, when it is a program.
  const ScopedEnv path("PATH", bin.string());
  EXPECT_EQ(launch::findProgram("./lp"), "./lp");
  EXPECT_EQ(launch::findProgram("rel/none"), std::nullopt);
  EXPECT_EQ(launch::findProgram(""), std::nullopt);
}

TEST_F(Launch, RunPassesArgumentsAsGivenWithNullStreamsInAGroupOfItsOwn) {
  const fs::path record = dir / "record";
  writeProgram(dir / "tool", "#!/bin/sh\nout='" + record.string() + R"('
for a; do echo "[$a]"; done > "$out"
streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)
echo "$streams" >> "$out"
read -r pid comm state ppid pgrp rest < /proc/$$/stat
[ "$pgrp" = $$ ] && echo own group >> "$out"
echo noise; echo noise >&2
exit 3
)");
  const launch::Outcome out =
      launch::run((dir / "tool").string(), {"a b", "$(touch x)", "", "'q'"});
  EXPECT_TRUE(out.started);
  EXPECT_FALSE(out.timedOut);
  EXPECT_EQ(out.exitStatus, 3);
  EXPECT_EQ(out.reason, "tool failed (exit status 3)");
  EXPECT_EQ(slurp(record),
            "[a b]\n[$(touch x)]\n[]\n['q']\n/dev/null\n/dev/null\n/dev/null\nown group\n");

  const launch::Outcome missing = launch::run((dir / "none").string(), {});
  EXPECT_FALSE(missing.started);
  EXPECT_EQ(missing.reason.rfind("none could not be started: ", 0), 0u) << missing.reason;

  writeProgram(dir / "quiet", "#!/bin/sh\n");
  EXPECT_TRUE(launch::run((dir / "quiet").string(), {}).ok());
}

// A child that never ends, ignores SIGTERM and started one of its own: the call comes back
// after the limit, and the whole group is gone.
TEST_F(Launch, TheTimeLimitEndsTheChildsProcessGroup) {
  const fs::path pidFile = dir / "grandchild";
  writeProgram(dir / "hang", "#!/bin/sh\ntrap '' TERM\nsleep 1000 &\necho $! > '" +
                                 pidFile.string() + "'\nwhile :; do sleep 1; done\n");
  const launch::Outcome out = launch::run((dir / "hang").string(), {}, std::chrono::seconds(1));
  EXPECT_TRUE(out.started);
  EXPECT_TRUE(out.timedOut);
  EXPECT_EQ(out.signal, SIGKILL);
  EXPECT_EQ(out.reason, "hang did not finish within 1 s");
  const std::string pid = slurp(pidFile);
  ASSERT_FALSE(pid.empty()) << "the stand-in never started its own child";
  // Killed, it may stay a zombie until its new parent reaps it.
  const fs::path stat = "/proc/" + pid.substr(0, pid.find('\n')) + "/stat";
  std::string state;
  for (int i = 0; i < 100; ++i) {
    std::istringstream fields(slurp(stat));
    std::string id, comm;
    state.clear();
    fields >> id >> comm >> state;
    if (state.empty() || state == "Z") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(state.empty() || state == "Z") << "the grandchild is still " << state;
}

TEST(FileUrl, EncodesEveryByteButUnreservedOnesAndSlashes) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/plain-name_1.2~x", "file:///tmp/plain-name_1.2~x"},
      {"/tmp/with space/p", "file:///tmp/with%20space/p"},
      {"/t/100%/a#b?c", "file:///t/100%25/a%23b%3Fc"},
      {"/t/caf\xC3\xA9", "file:///t/caf%C3%A9"},
      {"/t/a+b;c=d&e:f@g'h", "file:///t/a%2Bb%3Bc%3Dd%26e%3Af%40g%27h"},
  };
  for (const auto& [path, url] : cases) EXPECT_EQ(launch::fileUrl(path), url) << path;
  const std::string relative = launch::fileUrl("rel dir/x");
  EXPECT_EQ(relative, launch::fileUrl(fs::current_path() / "rel dir/x"));
  EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
}

// The converter is asked for what it is given, with a profile of its own that exists while it
// runs and is gone afterwards; its failures come back as reasons.
TEST_F(Launch, ConvertWithOfficeRunsTheConverterWithAPrivateProfile) {
  auto recorder = std::make_shared<launch::RecordingLauncher>();
  launch::setLauncher(recorder);
  const fs::path input = dir / "my file.docx";
  std::ofstream(input) << "x";
  fs::path profile;
  recorder->setRespond([&](const launch::RecordingLauncher::Launch& l) {
    const std::string prefix = "-env:UserInstallation=";
    for (const std::string& a : l.args)
      if (a.rfind(prefix, 0) == 0) {
        for (const auto& entry : fs::directory_iterator(launch::temporaryFolder()))
          if (launch::fileUrl(entry.path()) == a.substr(prefix.size())) profile = entry.path();
      }
    std::ofstream(dir / "my file.doc") << "converted";
    launch::Outcome out;
    out.started = true;
    out.exitStatus = 0;
    return out;
  });
  std::string error;
  const auto produced = launch::convertWithOffice(input, "doc:MS Word 97", dir, error);
  ASSERT_TRUE(produced) << error;
  EXPECT_EQ(*produced, dir / "my file.doc");
  ASSERT_FALSE(profile.empty()) << "the profile URL names no folder that existed";
  EXPECT_FALSE(fs::exists(profile));
  const auto launches = recorder->launches();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].program, "/stand-in/soffice");
  EXPECT_EQ(launches[0].args,
            (std::vector<std::string>{
                "--headless", "--norestore", "-env:UserInstallation=" + launch::fileUrl(profile),
                "--convert-to", "doc:MS Word 97", "--outdir", dir.string(), input.string()}));
  EXPECT_EQ(launches[0].limit, launch::kDefaultTimeLimit);

  // The output name taken already: the converter is not started.
  EXPECT_FALSE(launch::convertWithOffice(input, "doc", dir, error));
  EXPECT_EQ(error, (dir / "my file.doc").string() + " already exists");
  EXPECT_EQ(recorder->launches().size(), 1u);

  recorder->setRespond(nullptr);
  EXPECT_FALSE(launch::convertWithOffice(input, "pdf", dir, error));
  EXPECT_EQ(error, "LibreOffice (soffice) produced no my file.pdf from my file.docx");

  recorder->setRespond([](const launch::RecordingLauncher::Launch& l) {
    launch::Outcome out;
    out.started = out.timedOut = true;
    out.reason = "soffice did not finish within " + std::to_string(l.limit.count()) + " s";
    return out;
  });
  EXPECT_FALSE(launch::convertWithOffice(input, "pdf", dir, error, std::chrono::seconds(7)));
  EXPECT_EQ(error, "soffice did not finish within 7 s");

  launch::setLauncher(std::make_shared<launch::RecordingLauncher>(std::vector<std::string>{}));
  EXPECT_FALSE(launch::convertWithOffice(input, "pdf", dir, error));
  EXPECT_EQ(error, "LibreOffice (soffice) is not on PATH");
}

// A converter that never ends is given up after the limit, and the call says so.
TEST_F(Launch, AConverterThatNeverEndsIsGivenUp) {
  const fs::path bin = dir / "bin";
  fs::create_directory(bin);
  writeProgram(bin / "soffice", "#!/bin/sh\nwhile :; do sleep 1; done\n");
  const fs::path input = dir / "in.docx";
  std::ofstream(input) << "x";
  const ScopedEnv path("PATH", bin.string());
  std::string error;
  EXPECT_FALSE(launch::convertWithOffice(input, "pdf", dir, error, std::chrono::seconds(1)));
  EXPECT_EQ(error, "soffice did not finish within 1 s");
}

// The real converter, when there is one, on a document made by another writer of the format.
TEST_F(Launch, TheOfficeSuiteConvertsADocumentToPdf) {
  const auto office = launch::findProgram("soffice");
  const auto pdftotext = launch::findProgram("pdftotext");
  const fs::path input = dir / "note.docx";
  const bool made =
      launch::run("/usr/bin/python3",
                  {"-c",
                   "import docx, sys\nd = docx.Document()\nd.add_paragraph('Converted by the "
                   "suite')\nd.save(sys.argv[1])\n",
                   input.string()})
          .ok();
  if (!office || !pdftotext || !made)
    ORVEX_REQUIRE_TOOLS("LibreOffice (soffice), pdftotext or python3-docx");
  // An odd temporary folder on purpose: the profile's URL must survive it.
  const fs::path tmp = dir / "tmp 100% #1";
  fs::create_directory(tmp);
  const ScopedEnv tmpdir("TMPDIR", tmp.string());
  const fs::path out = dir / "out";
  fs::create_directory(out);
  std::string error;
  const auto pdf = launch::convertWithOffice(input, "pdf", out, error);
  ASSERT_TRUE(pdf) << error;
  EXPECT_EQ(*pdf, out / "note.pdf");
  EXPECT_TRUE(fs::is_empty(tmp)) << "the profile folder was left behind";
  const fs::path text = dir / "note.txt";
  ASSERT_TRUE(launch::run(*pdftotext, {pdf->string(), text.string()}).ok());
  EXPECT_NE(slurp(text).find("Converted by the suite"), std::string::npos) << slurp(text);
}

}  // namespace
