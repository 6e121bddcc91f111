/*
 * Declares two test helpers: Driver, which owns one WordServer and reaches its automation objects
 * by dotted paths, and TempFolder, a scoped temporary folder. Each Driver call starts from the
 * application object and invokes every path segment but the last with no arguments. It then
 * invokes, puts or reads the last segment on the object reached.
 */
#pragma once
// Walks dotted member paths ("ACTIVEDOCUMENT.PAGESETUP.PAPERSIZE") on a server's objects, so
// tests speak to the object model the way the container does, without parsing.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/doc/word_server.h"
#include "platform/ole/automation.h"

namespace doctest {

class Driver {
 public:
  // Returns nullopt when an intermediate step is refused or yields a non-object; otherwise it
  // returns the last member's own result, refused or not.
  ole::Result get(std::string_view path, const ole::Args& args = {}) {
    auto [owner, member] = resolve(path);
    if (!owner) return std::nullopt;
    return owner->invoke(member, args);
  }
  // Puts pass no index arguments; indexed puts go to the object directly.
  bool put(std::string_view path, const ole::Value& value) {
    auto [owner, member] = resolve(path);
    return owner && owner->put(member, {}, value);
  }
  // call and type report only whether the member accepted; the returned value is dropped.
  bool call(std::string_view path, const ole::Value& arg) { return get(path, {arg}).has_value(); }
  bool type(std::string_view ansi) { return call("SELECTION.TYPETEXT", std::string(ansi)); }
  // Renders a scalar result the way tests compare it: integers in decimal, doubles through
  // to_string with six decimals (2.5 gives "2.500000"), and booleans as True or False. A refusal
  // and any other type get marker strings.
  std::string text(std::string_view path) {
    const ole::Result r = get(path);
    if (!r) return "<refused>";
    if (const auto* s = std::get_if<std::string>(&r->v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&r->v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&r->v)) return std::to_string(*d);
    if (const auto* b = std::get_if<bool>(&r->v)) return *b ? "True" : "False";
    return "<other>";
  }
  doc::WordServer& server() { return server_; }
  // at throws for an index past the open documents, so a test fails loudly instead of reading past
  // the end.
  const doc::Document& document(std::size_t i = 0) { return *server_.session().documents.at(i); }

 private:
  // For "ACTIVEDOCUMENT.PAGESETUP.PAPERSIZE" this invokes ACTIVEDOCUMENT on the application and
  // PAGESETUP on the result, then returns that object with "PAPERSIZE". A path with no dot returns
  // the application and the whole path; remove_prefix only moves the view over the caller's text.
  std::pair<ole::ObjectPtr, std::string> resolve(std::string_view path) {
    ole::ObjectPtr obj = server_.application();
    for (;;) {
      const std::size_t dot = path.find('.');
      if (dot == std::string_view::npos) return {obj, std::string(path)};
      const ole::Result r = obj->invoke(path.substr(0, dot), {});
      if (!r || !r->isObject()) return {nullptr, {}};
      obj = r->object();
      path.remove_prefix(dot + 1);
    }
  }
  doc::WordServer server_;
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace doctest
