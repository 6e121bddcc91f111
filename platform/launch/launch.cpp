#include "platform/launch/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace launch {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long a child that was asked to stop (SIGTERM) may take to tidy up before it is killed.
constexpr std::chrono::seconds kGrace{2};

std::mutex launcherMutex;
std::shared_ptr<Launcher> currentLauncher;

std::shared_ptr<Launcher> current() {
  std::lock_guard lock(launcherMutex);
  if (!currentLauncher) currentLauncher = std::make_shared<SystemLauncher>();
  return currentLauncher;
}

bool executableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string searchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string fallback(::confstr(_CS_PATH, nullptr, 0), '\0');
  if (fallback.empty()) return "/usr/bin:/bin";
  ::confstr(_CS_PATH, fallback.data(), fallback.size());
  fallback.pop_back();  // the terminating NUL confstr counts
  return fallback;
}

// Waits for the child to end, without reaping it, until `deadline`; true when it ended. Left
// unreaped, its pid cannot be taken by another process while its group is still signalled.
bool endedBy(pid_t pid, Clock::time_point deadline) {
  auto pause = std::chrono::milliseconds(1);
  while (true) {
    siginfo_t info{};
    const int rc = ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (rc < 0 && errno != EINTR) return true;  // nothing left to wait for
    if (rc == 0 && info.si_pid == pid) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<Clock::duration>(pause, deadline - now));  // sleep_for restarts after signals
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// False with errno set when its end cannot be learnt (SIGCHLD ignored reaps children unseen).
bool reap(pid_t pid, Outcome& out) {
  int status = 0;
  pid_t rc;
  do rc = ::waitpid(pid, &status, 0);
  while (rc < 0 && errno == EINTR);
  if (rc != pid) return false;
  if (WIFEXITED(status)) out.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
  return true;
}

}  // namespace

std::optional<std::string> SystemLauncher::findProgram(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    std::string given(name);
    if (executableFile(given)) return given;
    return std::nullopt;
  }
  const std::string path = searchPath();
  std::string_view rest = path;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    // An empty or relative entry means a folder that depends on where we stand (the data folder,
    // which others can write to): never searched.
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate(folder);
      if (candidate.back() != '/') candidate += '/';
      candidate += name;
      if (executableFile(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

Outcome SystemLauncher::run(const std::string& program, const std::vector<std::string>& args,
                            std::chrono::seconds limit) {
  Outcome out;
  const std::string name = fs::path(program).filename().string();
  std::vector<std::string> strings;
  strings.reserve(args.size() + 1);
  strings.push_back(program);
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A group of its own, so that the time limit ends whatever it started too; and the signals
  // we block or ignore are not passed on to it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    out.reason = name + " could not be started: " + std::strerror(rc);
    return out;
  }
  out.started = true;

  if (!endedBy(pid, Clock::now() + limit)) {
    out.timedOut = true;
    ::kill(-pid, SIGTERM);
    endedBy(pid, Clock::now() + kGrace);
    // Also when it did stop: what it started may still linger in its group.
    ::kill(-pid, SIGKILL);
    reap(pid, out);
    out.reason = name + " did not finish within " + std::to_string(limit.count()) + " s";
    return out;
  }
  if (!reap(pid, out))
    out.reason = name + ": its end could not be learnt: " + std::strerror(errno);
  else if (out.signal != 0)
    out.reason = name + " was ended by signal " + std::to_string(out.signal);
  else if (out.exitStatus != 0)
    out.reason = name + " failed (exit status " + std::to_string(out.exitStatus) + ")";
  return out;
}

Launcher& launcher() {
  return *current();
}

void setLauncher(std::shared_ptr<Launcher> l) {
  std::lock_guard lock(launcherMutex);
  currentLauncher = std::move(l);
}

std::optional<std::string> findProgram(std::string_view name) {
  return current()->findProgram(name);
}

Outcome run(const std::string& program, const std::vector<std::string>& args,
            std::chrono::seconds limit) {
  return current()->run(program, args, limit);
}

}  // namespace launch
