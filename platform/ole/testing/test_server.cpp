/*
 * Implements the test automation server. Each start through the registered factory makes a fresh
 * TestModel, records it as the latest, and wraps it in a TestServer whose Application object is
 * the way in. Application hands out a Selection, which hands out a Font, and it also hands out
 * Items made on first request. All of these read and write the one shared TestModel, so a test can
 * see their effects through latestTestModel(). Member names match only in the upper case written
 * here, and an unknown member or unexpected arguments make invoke answer nullopt and put answer
 * false.
 */
#include "platform/ole/testing/test_server.h"

#include <map>
#include <mutex>

#include "platform/text/number.h"

namespace ole::testing {

namespace {

using Model = std::shared_ptr<TestModel>;

bool noArgs(const Args& args) {
  return args.empty();
}

// Each property maps one to one onto a font field of the shared model and takes no arguments.
class Font : public AutomationObject {
 public:
  explicit Font(Model m) : m_(std::move(m)) {}
  Result invoke(std::string_view member, const Args& args) override {
    if (!noArgs(args)) return std::nullopt;
    if (member == "BOLD") return Value(m_->bold);
    if (member == "ITALIC") return Value(m_->italic);
    if (member == "UNDERLINE") return Value(m_->underline);
    if (member == "SIZE") return Value(m_->size);
    if (member == "NAME") return Value(m_->fontName);
    if (member == "COLORINDEX") return Value(m_->colorIndex);
    return std::nullopt;
  }
  bool put(std::string_view member, const Args& args, const Value& value) override {
    if (!noArgs(args)) return false;
    // The comma expression stores the coerced value and then answers true, meaning the property
    // was set; for example, the text "False" stores false through truth().
    if (member == "BOLD") return m_->bold = value.truth(), true;
    if (member == "ITALIC") return m_->italic = value.truth(), true;
    if (member == "UNDERLINE") return m_->underline = value.truth(), true;
    if (member == "SIZE") return m_->size = value.number(), true;
    if (member == "NAME") return m_->fontName = value.text(), true;
    // The cast truncates toward zero, so 3.7 stores 3.
    if (member == "COLORINDEX")
      return m_->colorIndex = static_cast<std::int64_t>(value.number()), true;
    return false;
  }
  std::string typeName() const override { return "Font"; }

 private:
  Model m_;
};

class Selection : public AutomationObject {
 public:
  // The Font is made once here and shares the same model, so every FONT read returns the same
  // object.
  explicit Selection(Model m) : m_(m), font_(std::make_shared<Font>(m)) {}
  Result invoke(std::string_view member, const Args& args) override {
    if (!noArgs(args)) return std::nullopt;
    if (member == "FONT") return Value(font_);
    // COPY, CUT and PASTE are accepted and answer an empty Value without touching the model.
    if (member == "COPY" || member == "CUT" || member == "PASTE") return Value();
    return std::nullopt;
  }
  // Every write to a Selection property is refused.
  bool put(std::string_view, const Args&, const Value&) override { return false; }
  std::string typeName() const override { return "Selection"; }

 private:
  Model m_;
  ObjectPtr font_;
};

class Item : public AutomationObject {
 public:
  // The name comes from the index it was asked for; only NAME can be read or written.
  explicit Item(std::int64_t index) : name_("Item " + text::numberText(index)) {}
  Result invoke(std::string_view member, const Args& args) override {
    if (member == "NAME" && noArgs(args)) return Value(name_);
    return std::nullopt;
  }
  bool put(std::string_view member, const Args& args, const Value& value) override {
    if (member != "NAME" || !noArgs(args)) return false;
    name_ = value.text();
    return true;
  }
  std::string typeName() const override { return "Item"; }

 private:
  std::string name_;
};

// How ECHO shows one argument: its kind and its value.
std::string describeArg(const std::optional<Value>& arg) {
  // An omitted argument shows as "-" and an empty one as "e"; the others show as a kind letter and
  // their text, and an object shows its type name after "o:".
  if (!arg) return "-";
  const Value& v = *arg;
  if (v.isEmpty()) return "e";
  if (const bool* b = std::get_if<bool>(&v.v)) return *b ? "b:True" : "b:False";
  if (std::holds_alternative<std::int64_t>(v.v)) return "i:" + v.text();
  if (std::holds_alternative<double>(v.v)) return "d:" + v.text();
  if (v.isText()) return "s:" + v.text();
  return "o:" + v.text();
}

class Application : public AutomationObject {
 public:
  explicit Application(Model m) : m_(m), selection_(std::make_shared<Selection>(m)) {}

  Result invoke(std::string_view member, const Args& args) override {
    // ECHO, ITEMS and RUN are checked before the no-arguments rule because they accept arguments;
    // for example, ECHO("x", omitted, true) gives "s:x|-|b:True".
    if (member == "ECHO") {
      std::string out;
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += '|';
        out += describeArg(args[i]);
      }
      return Value(out);
    }
    if (member == "ITEMS") {
      if (args.size() != 1 || !args[0]) return std::nullopt;
      const double n = args[0]->number();
      // Exactly one present argument in 1..100 is required; a NaN fails this negated comparison as
      // well.
      if (!(n >= 1 && n <= 100)) return std::nullopt;
      // Fractional indexes truncate, so 2.9 and 2 reach the same Item, which is created once and
      // then reused, so a NAME written to it persists.
      auto& item = items_[static_cast<std::int64_t>(n)];
      if (!item) item = std::make_shared<Item>(static_cast<std::int64_t>(n));
      return Value(item);
    }
    if (member == "RUN") {
      // Every RUN call is counted, whatever arguments it carries.
      ++m_->macroRuns;
      return Value();
    }
    if (!noArgs(args)) return std::nullopt;
    if (member == "VERSION") {
      // A model without a version makes the read fail with nullopt.
      if (!m_->version) return std::nullopt;
      return Value(*m_->version);
    }
    // ACTIVATE and QUIT only count their calls.
    if (member == "ACTIVATE") return ++m_->activations, Value();
    if (member == "QUIT") return ++m_->quits, Value();
    if (member == "VISIBLE") return Value(m_->visible);
    if (member == "DISPLAYALERTS") return Value(m_->displayAlerts);
    if (member == "SCREENUPDATING") return Value(m_->screenUpdating);
    if (member == "WINDOWSTATE") return Value(m_->windowState);
    if (member == "SELECTION") return Value(selection_);
    if (member == "ANSWER") return Value(m_->answer);
    if (member == "NOTHING") return Value();
    return std::nullopt;
  }

  bool put(std::string_view member, const Args& args, const Value& value) override {
    // Writing RUN also counts as a run, with any arguments, and the value is ignored.
    if (member == "RUN") return ++m_->macroRuns, true;
    if (!noArgs(args)) return false;
    if (member == "VISIBLE") return m_->visible = value.truth(), true;
    if (member == "DISPLAYALERTS") return m_->displayAlerts = value.truth(), true;
    if (member == "SCREENUPDATING") return m_->screenUpdating = value.truth(), true;
    if (member == "WINDOWSTATE") {
      return m_->windowState = static_cast<std::int64_t>(value.number()), true;
    }
    if (member == "ANSWER") return m_->answer = value.text(), true;
    return false;
  }

  std::string typeName() const override { return "Application"; }

 private:
  Model m_;
  ObjectPtr selection_;
  std::map<std::int64_t, ObjectPtr> items_;
};

class TestServer : public AutomationServer {
 public:
  explicit TestServer(Model m) : app_(std::make_shared<Application>(std::move(m))) {}
  ObjectPtr application() override { return app_; }
  // There is nothing to save, so this always reports success.
  bool persistUnsaved(std::ostream&) override { return true; }

 private:
  ObjectPtr app_;
};

std::mutex latestMutex;
// Held weakly, so latestTestModel() gives nullptr before any start and again once every server
// using the model is gone.
std::weak_ptr<TestModel> latest;

}  // namespace

void registerTestServer() {
  // Registering again replaces the factory stored under the same ProgID; each start builds a new
  // model.
  registerServer(kTestProgId, [] {
    auto model = std::make_shared<TestModel>();
    {
      std::lock_guard lock(latestMutex);
      // The latest model is set before the server is built, under the lock that latestTestModel()
      // takes too.
      latest = model;
    }
    return std::make_unique<TestServer>(model);
  });
}

std::shared_ptr<TestModel> latestTestModel() {
  std::lock_guard lock(latestMutex);
  return latest.lock();
}

}  // namespace ole::testing
