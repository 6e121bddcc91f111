/*
 * Implements the automation objects for page set-up, view, pane, window, the document collection,
 * options and the application. Each one answers invoke for property reads and method calls and put
 * for property writes, matched by upper-case member name. Every object holds a shared pointer to
 * the Document or Session it shows, so all reads and writes go straight to that shared state. A
 * new object is made on each read that returns one, such as Window.ACTIVEPANE and then Pane.VIEW.
 * For an unknown member, wrong arguments or a refused value, invoke returns nullopt and put
 * returns false.
 */
#include <string_view>

#include "platform/doc/objects.h"
#include "platform/doc/values.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

// The largest margin the page set-up takes, in points (22 inches).
constexpr double kMaxMargin = 1584;

// Shows and edits Document::page. Each write is tried on a copy and kept only if the resulting
// page set-up still passes the checks.
class PageSetupObject : public ole::AutomationObject {
 public:
  explicit PageSetupObject(std::shared_ptr<Document> d) : d_(std::move(d)) {}
  std::string typeName() const override { return "PageSetup"; }

  Result invoke(std::string_view m, const Args& args) override {
    // None of these properties takes arguments.
    if (!args.empty()) return std::nullopt;
    const PageSetup& p = d_->page;
    if (m == "PAPERSIZE") return Value(p.paperSize);
    if (m == "ORIENTATION") return Value(p.orientation);
    // The margin names map to fields of the live page through marginOf.
    if (double* margin = marginOf(m)) return Value(*margin);
    return std::nullopt;
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    if (!args.empty()) return false;
    // Working on a copy means a refused value leaves the page exactly as it was.
    PageSetup next = d_->page;
    if (m == "PAPERSIZE") {
      const auto code = integerOf(value);
      // Only paper-size codes that PageSetup::knownPaperSize accepts are taken.
      if (!code || !PageSetup::knownPaperSize(static_cast<int>(*code))) return false;
      next.paperSize = static_cast<int>(*code);
    } else if (m == "ORIENTATION") {
      const auto o = integerOf(value);
      // Orientation takes only 0 or 1.
      if (!o || (*o != 0 && *o != 1)) return false;
      next.orientation = static_cast<int>(*o);
    } else if (marginOf(m)) {
      const auto points = numberOf(value);
      // Margins must lie between 0 and 1584 points. For example, 72 points on the left and 72 on
      // the right give 144 × 20 = 2880 twips, which is refused when the page width is 2880 twips
      // or less.
      if (!points || *points < 0 || *points > kMaxMargin) return false;
      *marginOf(m, next) = *points;
    } else {
      return false;
    }
    // Margins that leave no room for text are refused, as the page set-up dialog does.
    if ((next.leftMargin + next.rightMargin) * 20 >= next.widthTwips() ||
        (next.topMargin + next.bottomMargin) * 20 >= next.heightTwips())
      return false;
    // Nothing is stored until all the checks have passed.
    d_->page = next;
    return true;
  }

 private:
  double* marginOf(std::string_view m) { return marginOf(m, d_->page); }
  // Returns a pointer to the named margin of any PageSetup, or null for any other name. Being
  // static, it lets put aim at the copy rather than the document.
  static double* marginOf(std::string_view m, PageSetup& p) {
    if (m == "TOPMARGIN") return &p.topMargin;
    if (m == "BOTTOMMARGIN") return &p.bottomMargin;
    if (m == "LEFTMARGIN") return &p.leftMargin;
    if (m == "RIGHTMARGIN") return &p.rightMargin;
    return nullptr;
  }
  std::shared_ptr<Document> d_;
};

// Seek views: 0 main text; 1 and 9 the (current page's) primary header; 4 and 10 the footer.
std::optional<StoryId> storyOfSeekView(std::int64_t v) {
  switch (v) {
    case 0:
      return StoryId::Main;
    case 1:
    case 9:
      return StoryId::Header;
    case 4:
    case 10:
      return StoryId::Footer;
    // Any other seek view gives nullopt, so put refuses it.
    default:
      return std::nullopt;
  }
}

constexpr int kPrintView = 3;

class ViewObject : public ole::AutomationObject {
 public:
  explicit ViewObject(std::shared_ptr<Document> d) : d_(std::move(d)) {}
  std::string typeName() const override { return "View"; }

  Result invoke(std::string_view m, const Args& args) override {
    if (!args.empty()) return std::nullopt;
    if (m == "TYPE") return Value(d_->viewType);
    // Reading gives back the canonical number, so a seek set with 9 or 10 reads back as 1 or 4.
    if (m == "SEEKVIEW") {
      switch (d_->seek) {
        case StoryId::Header:
          return Value(1);
        case StoryId::Footer:
          return Value(4);
        case StoryId::Main:
          break;
      }
      return Value(0);
    }
    return std::nullopt;
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    if (!args.empty()) return false;
    const auto v = integerOf(value);
    if (!v) return false;
    if (m == "TYPE") {
      // View types from 1 to 7 are accepted.
      if (*v < 1 || *v > 7) return false;
      d_->viewType = static_cast<int>(*v);
      // Only print layout shows headers and footers; leaving it returns to the main text.
      if (d_->viewType != kPrintView) d_->seek = StoryId::Main;
      return true;
    }
    if (m == "SEEKVIEW") {
      const auto story = storyOfSeekView(*v);
      if (!story) return false;
      // A header or footer can be entered only in print layout. Main text can always be chosen.
      if (*story != StoryId::Main && d_->viewType != kPrintView) return false;
      // Choosing the story that is already active, or main text, leaves its insertion point where
      // it was.
      if (*story != d_->seek && *story != StoryId::Main) {
        // Entering a header or footer puts the insertion point at its start.
        (*story == StoryId::Header ? d_->header : d_->footer).home();
      }
      d_->seek = *story;
      return true;
    }
    return false;
  }

 private:
  std::shared_ptr<Document> d_;
};

class PaneObject : public ole::AutomationObject {
 public:
  explicit PaneObject(std::shared_ptr<Document> d) : d_(std::move(d)) {}
  std::string typeName() const override { return "Pane"; }
  Result invoke(std::string_view m, const Args& args) override {
    // Each read makes a new ViewObject over the same document, so all view state lives in the
    // Document.
    if (m == "VIEW" && args.empty()) return Value(ole::ObjectPtr(std::make_shared<ViewObject>(d_)));
    return std::nullopt;
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  std::shared_ptr<Document> d_;
};

class WindowObject : public ole::AutomationObject {
 public:
  explicit WindowObject(std::shared_ptr<Document> d) : d_(std::move(d)) {}
  std::string typeName() const override { return "Window"; }
  Result invoke(std::string_view m, const Args& args) override {
    if (m == "ACTIVEPANE" && args.empty())
      return Value(ole::ObjectPtr(std::make_shared<PaneObject>(d_)));
    return std::nullopt;
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  std::shared_ptr<Document> d_;
};

class DocumentsObject : public ole::AutomationObject {
 public:
  explicit DocumentsObject(std::shared_ptr<Session> s) : s_(std::move(s)) {}
  std::string typeName() const override { return "Documents"; }
  Result invoke(std::string_view m, const Args& args) override {
    // The count of open documents, read from the session each time.
    if (m == "COUNT" && args.empty()) return Value(static_cast<std::int64_t>(s_->documents.size()));
    if (m == "ITEM") return item(s_, args);
    if (m == "CLOSE") return closeAll(args);
    if (m == "OPEN") return openDocument(s_, args);
    if (m == "ADD") return addDocument(s_, args);
    return std::nullopt;
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }

  // Documents(n): the n-th open document, counted from 1.
  static Result item(const std::shared_ptr<Session>& s, const Args& args) {
    const Value* arg = argument(args, 0);
    const auto n = arg ? integerOf(*arg) : std::nullopt;
    if (args.size() != 1 || !n || *n < 1 || *n > static_cast<std::int64_t>(s->documents.size()))
      return std::nullopt;
    return Value(makeDocumentObject(s, s->documents[static_cast<std::size_t>(*n - 1)]));
  }

 private:
  // Every document is closed as ActiveDocument.Close closes one; one that cannot be stays.
  Result closeAll(const Args& args) {
    // The loop walks a copy, so the session's list can change as documents close.
    const std::vector<std::shared_ptr<Document>> open = s_->documents;
    bool all = true;
    // closeDocument is placed before the &&, so it still runs for every document after one of them
    // has failed.
    for (const std::shared_ptr<Document>& d : open) all = closeDocument(*s_, d, args) && all;
    // If even one document stays open, the whole call fails.
    return all ? Result(Value()) : std::nullopt;
  }
  std::shared_ptr<Session> s_;
};

class OptionsObject : public ole::AutomationObject {
 public:
  explicit OptionsObject(std::shared_ptr<Session> s) : s_(std::move(s)) {}
  std::string typeName() const override { return "Options"; }
  Result invoke(std::string_view m, const Args& args) override {
    // Only DEFAULTFILEPATH with a single integer argument is answered. A key that was never set
    // reads as an empty string.
    const auto key = pathKey(m, args);
    if (!key) return std::nullopt;
    const auto found = s_->defaultPaths.find(*key);
    return Value(found == s_->defaultPaths.end() ? std::string() : found->second);
  }
  bool put(std::string_view m, const Args& args, const Value& value) override {
    const auto key = pathKey(m, args);
    const auto path = textOf(value);
    if (!key || !path) return false;
    // Any integer key is taken, and it replaces whatever was stored under it.
    s_->defaultPaths[*key] = *path;
    return true;
  }

 private:
  static std::optional<std::int64_t> pathKey(std::string_view m, const Args& args) {
    const Value* arg = argument(args, 0);
    if (m != "DEFAULTFILEPATH" || args.size() != 1 || !arg) return std::nullopt;
    return integerOf(*arg);
  }
  std::shared_ptr<Session> s_;
};

class ApplicationObject : public ole::AutomationObject {
 public:
  explicit ApplicationObject(std::shared_ptr<Session> s) : s_(std::move(s)) {}
  std::string typeName() const override { return "Application"; }

  Result invoke(std::string_view m, const Args& args) override {
    if (m == "ACTIVATE" && args.empty()) return Value();
    // DOCUMENTS with an argument selects one document. Without one, it falls through and returns
    // the whole collection further on.
    if (m == "DOCUMENTS" && !args.empty()) return DocumentsObject::item(s_, args);
    // QUIT is handled before the argument check, so a call with arguments gets a refusal message
    // instead of a bare failure.
    if (m == "QUIT") return quit(args);
    if (!args.empty()) return std::nullopt;  // "Run" and every other call with arguments
    if (m == "OPTIONS") return Value(ole::ObjectPtr(std::make_shared<OptionsObject>(s_)));
    // The application hands back itself. This needs it to be owned by a shared pointer, which
    // makeApplication provides.
    if (m == "APPLICATION") return Value(shared_from_this());
    if (m == "VERSION") return Value("16.0");
    if (m == "VISIBLE") return Value(s_->visible);
    if (m == "DISPLAYALERTS") return Value(s_->displayAlerts);
    if (m == "SCREENUPDATING") return Value(s_->screenUpdating);
    if (m == "WINDOWSTATE") return Value(s_->windowState);
    if (m == "DOCUMENTS") return Value(ole::ObjectPtr(std::make_shared<DocumentsObject>(s_)));
    // There is no selection while no document is active.
    if (m == "SELECTION") return s_->active ? Result(Value(makeSelection(s_))) : std::nullopt;
    if (m == "WORDBASIC") return Value(makeWordBasic(s_));
    // With no document open there is no active document or window.
    if (!s_->active) return std::nullopt;
    if (m == "ACTIVEDOCUMENT") return Value(makeDocumentObject(s_, s_->active));
    if (m == "ACTIVEWINDOW")
      return Value(ole::ObjectPtr(std::make_shared<WindowObject>(s_->active)));
    return std::nullopt;
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    if (!args.empty()) return false;
    // Every writable property here takes an integer.
    const auto v = integerOf(value);
    if (!v) return false;
    if (m == "VISIBLE") {
      s_->visible = *v != 0;
    } else if (m == "SCREENUPDATING") {
      s_->screenUpdating = *v != 0;
    } else if (m == "DISPLAYALERTS") {
      // True (or any other number than the three levels) asks for every alert.
      s_->displayAlerts = *v == 0 ? 0 : *v == kAlertsMessageBox ? kAlertsMessageBox : kAlertsAll;
    } else if (m == "WINDOWSTATE") {
      // Window states from 0 to 2 are accepted.
      if (*v < kWindowNormal || *v > kWindowMinimized) return false;
      s_->windowState = static_cast<int>(*v);
    } else {
      return false;
    }
    return true;
  }

 private:
  static constexpr int kAlertsAll = -1;
  static constexpr int kAlertsMessageBox = -2;
  static constexpr int kWindowNormal = 0;
  static constexpr int kWindowMinimized = 2;

  // Quit(): the application ends; what it holds is kept as at the end of the program (each
  // document created, or opened and changed, and not saved is written under a free name),
  // never dropped. Asking it to save or to drop the changes is refused rather than done
  // differently.
  Result quit(const Args& args) {
    if (!args.empty()) {
      s_->refuse("Cannot quit: only Quit without arguments is taken here");
      return std::nullopt;
    }
    // Open documents move to leftAtQuit, and with the list empty and no active document, later
    // reads of ACTIVEDOCUMENT, ACTIVEWINDOW and SELECTION give nullopt.
    for (const std::shared_ptr<Document>& d : s_->documents) s_->leftAtQuit.push_back(d);
    s_->documents.clear();
    s_->active = nullptr;
    return Value();
  }

  std::shared_ptr<Session> s_;
};

}  // namespace

// Wraps the document's page set-up in a new automation object.
ole::ObjectPtr makePageSetup(std::shared_ptr<Document> d) {
  return std::make_shared<PageSetupObject>(std::move(d));
}

// The application object is made through a shared pointer, as the APPLICATION property needs.
ole::ObjectPtr makeApplication(std::shared_ptr<Session> session) {
  return std::make_shared<ApplicationObject>(std::move(session));
}

}  // namespace doc
