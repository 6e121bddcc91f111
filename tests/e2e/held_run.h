// A program started with the write hold (hold_write.c) preloaded: it stops inside the write the
// hold names until release(), and tells through a pipe once it stands there, so a test can
// signal it at exactly that point.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace e2e {

class HeldRun {
 public:
  // `hold` is the hold's own variable ("ORVEX_HOLD_FILE=..." or "ORVEX_HOLD_NAME=..."); the
  // program's output goes to run.log in the current folder, its input is /dev/null.
  HeldRun(const char* program, const char* holdLibrary, const std::string& hold) {
    // A program that ended before reading its release must not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    int notify[2], go[2];
    if (::pipe(notify) != 0) return;
    if (::pipe(go) != 0) {
      ::close(notify[0]);
      ::close(notify[1]);
      return;
    }
    // A sanitizer build's runtime would otherwise refuse a library loaded before it.
    const std::string asan = "ASAN_OPTIONS=";
    std::string asanOptions = asan + "verify_asan_link_order=0";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::string_view(*e).starts_with(asan))
        asanOptions = *e + std::string(":verify_asan_link_order=0");
      else
        env.emplace_back(*e);
    }
    env.push_back(asanOptions);
    env.push_back("XDG_CONFIG_HOME=" + (std::filesystem::current_path() / "config").string());
    env.push_back(std::string("LD_PRELOAD=") + holdLibrary);
    env.push_back(hold);
    env.push_back("ORVEX_HOLD_NOTIFY=" + std::to_string(notify[1]));
    env.push_back("ORVEX_HOLD_GO=" + std::to_string(go[0]));
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(notify[0]);
      ::close(go[1]);
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open("run.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execve(program, argv, envp.data());
      ::_exit(127);
    }
    ::close(notify[1]);
    ::close(go[0]);
    notify_ = notify[0];
    go_ = go[1];
  }
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;
  ~HeldRun() {
    if (notify_ >= 0) ::close(notify_);
    release();
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // True once the program stands inside the write (false if it ended without getting there).
  bool held() {
    char c;
    return pid_ > 0 && ::read(notify_, &c, 1) == 1;
  }
  void signal(int number) { ::kill(pid_, number); }
  void release() {
    if (go_ >= 0) {
      if (pid_ > 0) (void)::write(go_, "g", 1);
      ::close(go_);
      go_ = -1;
    }
  }
  // The wait status of the program.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int notify_ = -1;
  int go_ = -1;
};

}  // namespace e2e
