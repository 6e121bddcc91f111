#pragma once
// MSWORDCLASS against the real word-processor server behind the real OLE container control,
// with the version answer chosen by the test.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "office/msword.h"
#include "platform/doc/word_server.h"
#include "platform/ole/container.h"
#include "platform/ole/thread_lock.h"

namespace office {

// A fresh folder for the files an operation reads, removed with the object.
struct TempDir {
  std::string path;
  TempDir() {
    std::string name = (std::filesystem::temp_directory_path() / "wordopsXXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path = name;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Writes `bytes` to `name` in the folder and answers its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
};

// The real word-processor server, but answering the version a test asks for (nullopt: the
// read is refused), so both colour paths can be driven.
class VersionedApplication : public ole::AutomationObject {
 public:
  VersionedApplication(ole::ObjectPtr real, const std::optional<std::string>& version)
      : real_(std::move(real)), version_(version) {}
  ole::Result invoke(std::string_view member, const ole::Args& args) override {
    if (member == "APPLICATION" && args.empty()) return ole::Value(shared_from_this());
    if (member == "VERSION" && args.empty())
      return version_ ? ole::Result(ole::Value(*version_)) : std::nullopt;
    return real_->invoke(member, args);
  }
  bool put(std::string_view member, const ole::Args& args, const ole::Value& value) override {
    return real_->put(member, args, value);
  }
  std::string typeName() const override { return real_->typeName(); }

 private:
  ole::ObjectPtr real_;
  const std::optional<std::string>& version_;
};

class VersionedServer : public doc::WordServer {
 public:
  explicit VersionedServer(const std::optional<std::string>& version)
      : app_(std::make_shared<VersionedApplication>(WordServer::application(), version)) {}
  ole::ObjectPtr application() override { return app_; }

 private:
  ole::ObjectPtr app_;
};

class WordClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ole::registerServer("Word.Application", [this] {
      auto server = std::make_unique<VersionedServer>(version_);
      server_ = server.get();
      return server;
    });
    ole::lockThread();
  }
  void TearDown() override {
    ole::unlockThread();
    ole::releaseControls(&window_);
    ole::shutdownServers();
    doc::registerWordServer();
  }
  // Started, with a document, and the transcript emptied.
  void start(MSWORDCLASS& w, std::optional<std::string> version = "16.0") {
    version_ = std::move(version);
    w.INIT(&window_, 2, 1, 1, 1);
    w.CREATEDOC();
    ole::oleControl(&window_, 2).clearTranscript();
  }
  std::vector<std::string> calls() const {
    return ole::describe(ole::oleControl(&window_, 2).transcript());
  }
  const doc::Document& document() const { return *server_->session().documents.at(0); }

  int window_ = 0;
  std::optional<std::string> version_ = "16.0";
  VersionedServer* server_ = nullptr;
};

}  // namespace office
