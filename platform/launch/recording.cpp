/*
 * Test launcher that starts nothing: it records every run and answers findProgram only for the
 * names it was built with. A mutex guards the record and the response, so runs may come from
 * several threads.
 */
#include "platform/launch/launch.h"

#include <algorithm>

namespace launch {

RecordingLauncher::RecordingLauncher(std::vector<std::string> programs)
    : programs_(std::move(programs)) {}

std::optional<std::string> RecordingLauncher::findProgram(std::string_view name) {
  std::lock_guard lock(mutex_);
  // A name with a slash is answered as given, without any check that it exists.
  if (name.find('/') != std::string_view::npos) return std::string(name);
  if (std::find(programs_.begin(), programs_.end(), name) == programs_.end()) return std::nullopt;
  return "/stand-in/" + std::string(name);
}

Outcome RecordingLauncher::run(const std::string& program, const std::vector<std::string>& args,
                               std::chrono::seconds limit) {
  Launch launch{program, args, limit};
  Respond respond;
  {
    std::lock_guard lock(mutex_);
    launches_.push_back(launch);
    // The response is copied under the lock and called outside it, so a response that calls
    // launches() or setRespond() does not deadlock on the mutex. The run is recorded before the
    // response sees it.
    respond = respond_;
  }
  if (respond) return respond(launch);
  // With no response set, the answer is a started run with exit 0 and an empty reason, so ok()
  // holds.
  Outcome out;
  out.started = true;
  out.exitStatus = 0;
  return out;
}

void RecordingLauncher::setRespond(Respond respond) {
  std::lock_guard lock(mutex_);
  respond_ = std::move(respond);
}

std::vector<RecordingLauncher::Launch> RecordingLauncher::launches() const {
  std::lock_guard lock(mutex_);
  return launches_;
}

}  // namespace launch
