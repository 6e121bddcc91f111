// The ProgID registry and the servers it started. A started server stays alive after the
// control that created it lets go, as the office application stays open.
#include <map>
#include <mutex>
#include <ostream>
#include <utility>

#include "platform/ole/automation.h"

namespace ole {

namespace {

std::string foldAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, ServerFactory> factories;
  // In start order, so documents are persisted in the order they were made.
  std::vector<std::unique_ptr<AutomationServer>> running;
};

Registry& registry() {
  static Registry r;
  return r;
}

thread_local std::string refusal;

}  // namespace

void noteRefusal(std::string_view reason) {
  // The first reason is the one closest to the cause.
  if (refusal.empty()) refusal.assign(reason);
}

std::string takeRefusal() {
  return std::exchange(refusal, std::string());
}

void registerServer(std::string progId, ServerFactory factory) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.factories[foldAscii(progId)] = std::move(factory);
}

void unregisterServer(std::string_view progId) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.factories.erase(foldAscii(progId));
}

AutomationServer* startServer(std::string_view progId) {
  Registry& r = registry();
  ServerFactory factory;
  {
    std::lock_guard lock(r.mutex);
    const auto it = r.factories.find(foldAscii(progId));
    if (it == r.factories.end() || !it->second) return nullptr;
    factory = it->second;
  }
  // The factory runs unlocked: a server may look at the registry while it starts.
  std::unique_ptr<AutomationServer> server = factory();
  if (!server) return nullptr;
  std::lock_guard lock(r.mutex);
  r.running.push_back(std::move(server));
  return r.running.back().get();
}

bool persistAllServers(std::ostream& log) {
  Registry& r = registry();
  std::vector<std::unique_ptr<AutomationServer>> servers;
  {
    std::lock_guard lock(r.mutex);
    servers.swap(r.running);
  }
  bool ok = true;
  for (auto& server : servers) {
    if (!server->persistUnsaved(log)) ok = false;
  }
  return ok;
}

void shutdownServers() {
  Registry& r = registry();
  std::vector<std::unique_ptr<AutomationServer>> servers;
  {
    std::lock_guard lock(r.mutex);
    servers.swap(r.running);
  }
}

}  // namespace ole
