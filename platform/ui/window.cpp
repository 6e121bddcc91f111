/*
 * Registers window descriptions in a mutex-guarded map keyed by upper-cased module key and label,
 * and binds each Window to its own copy of one. Opening pushes the window onto a per-thread stack,
 * which topWindow and the free display() read. open and close report to the current screen, and
 * events queue per window in first-in, first-out order.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/text/cp1252.h"
#include "platform/ui/screen.h"

namespace ui {

namespace {

std::mutex registryMutex;

std::map<std::pair<std::string, std::string>, WindowDescription>& registry() {
  // A function-local static is constructed on first use, whatever order globals are initialised
  // in.
  static std::map<std::pair<std::string, std::string>, WindowDescription> r;
  return r;
}

// Module keys and labels are names of the program: compared without regard to case.
std::pair<std::string, std::string> registryKey(std::string_view key, std::string_view label) {
  return {text::upper(key), text::upper(label)};
}

// Each thread sees only the windows it opened. close removes a window from any position, not just
// the top.
thread_local std::vector<Window*> openWindows;

}  // namespace

void registerWindow(std::string_view moduleKey, std::string_view label,
                    WindowDescription description) {
  std::lock_guard lock(registryMutex);
  registry()[registryKey(moduleKey, label)] = std::move(description);
}

std::optional<WindowDescription> findWindow(std::string_view moduleKey, std::string_view label) {
  std::lock_guard lock(registryMutex);
  const auto it = registry().find(registryKey(moduleKey, label));
  if (it == registry().end()) return std::nullopt;
  // Bound windows keep their own copy, so registering again later does not change them.
  return it->second;
}

Window::Window(WindowDescription description) : description_(std::move(description)) {}

Window::~Window() {
  // Closing here keeps openWindows from holding a pointer to a destroyed window.
  if (open_) close();
}

std::unique_ptr<Window> Window::bind(std::string_view moduleKey, std::string_view label) {
  auto description = findWindow(moduleKey, label);
  if (!description) return nullptr;
  return std::make_unique<Window>(std::move(*description));
}

void Window::open() {
  // The guard keeps a window in the stack only once.
  if (open_) return;
  open_ = true;
  openWindows.push_back(this);
  screen().opened(*this);
}

void Window::close() {
  if (!open_) return;
  open_ = false;
  events_.clear();
  std::erase(openWindows, this);
  screen().closed(*this);
}

void Window::display() {
  // Displaying a closed window does nothing.
  if (open_) screen().displayed(*this);
}

void Window::post(int event) {
  events_.push_back(event);
}

std::optional<int> Window::takeEvent() {
  if (events_.empty()) return std::nullopt;
  const int event = events_.front();
  events_.pop_front();
  return event;
}

ControlDescription* Window::control(int number) {
  for (ControlDescription& c : description_.controls) {
    // The first control with that number wins.
    if (c.number == number) return &c;
  }
  return nullptr;
}

Window* topWindow() {
  return openWindows.empty() ? nullptr : openWindows.back();
}

void display() {
  if (Window* w = topWindow()) w->display();
}

}  // namespace ui
