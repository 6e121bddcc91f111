// Stands in for the automation registry until the container library is linked.
#include <map>
#include <ostream>

#include "platform/ole/automation.h"

namespace ole {

namespace {
// Keys are progIds upper-cased by fold, and the function-local static is built on first use.
std::map<std::string, ServerFactory>& factories() {
  static std::map<std::string, ServerFactory> f;
  return f;
}
std::map<std::string, std::unique_ptr<AutomationServer>>& running() {
  static std::map<std::string, std::unique_ptr<AutomationServer>> r;
  return r;
}
// Upper-cases ASCII letters only, so "word.application" and "Word.Application" fold to one key.
std::string fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}
}  // namespace

void registerServer(std::string progId, ServerFactory factory) {
  factories()[fold(progId)] = std::move(factory);
}
void unregisterServer(std::string_view progId) {
  factories().erase(fold(progId));
}
// An unknown progId gives nullptr. Otherwise the factory runs only while the slot is empty, so
// later calls return the same instance.
AutomationServer* startServer(std::string_view progId) {
  auto it = factories().find(fold(progId));
  if (it == factories().end()) return nullptr;
  auto& slot = running()[fold(progId)];
  if (!slot) slot = it->second();
  return slot.get();
}
bool persistAllServers(std::ostream& log) {
  bool ok = true;
  // Calling persistUnsaved before the && keeps every server persisting even after one fails.
  for (auto& [name, server] : running()) ok = server->persistUnsaved(log) && ok;
  return ok;
}
void shutdownServers() {
  running().clear();
}

}  // namespace ole
