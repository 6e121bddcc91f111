// Range objects: ActiveDocument.Range(a, b), ActiveDocument.Content, Selection.Range.
#include <algorithm>

#include "platform/doc/objects.h"
#include "platform/doc/values.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

// A span of one story, answered to automation calls. Both ends are clamped to the story's length
// on each call, so a range stays usable after edits that shorten the story.
class RangeObject : public ole::AutomationObject {
 public:
  RangeObject(std::shared_ptr<Session> s, std::shared_ptr<Document> d, StoryId story,
              std::size_t start, std::size_t end)
      : s_(std::move(s)), d_(std::move(d)), story_(story), start_(start), end_(end) {}
  std::string typeName() const override { return "Range"; }

  Result invoke(std::string_view m, const Args& args) override {
    clamp();
    Story& st = storyOf(*d_, story_);
    // The search object is bound to this range and moves it through setRangeSpan.
    if (m == "FIND" && args.empty()) return Value(makeFind(s_, shared_from_this()));
    if (!args.empty()) return std::nullopt;
    if (m == "TEXT") return Value(st.text(start_, end_));
    if (m == "START") return Value(static_cast<std::int64_t>(start_));
    if (m == "END") return Value(static_cast<std::int64_t>(end_));
    if (m == "SELECT") {
      // Moving into another story makes it the document's current one; moving into a header or
      // footer needs viewType 3.
      if (story_ != d_->seek) {
        if (story_ != StoryId::Main && d_->viewType != 3) return std::nullopt;
        d_->seek = story_;
      }
      s_->active = d_;
      st.select(start_, end_);
      return Value();
    }
    return std::nullopt;
  }

  bool put(std::string_view m, const Args& args, const Value& value) override {
    clamp();
    if (!args.empty() || m != "TEXT") return false;
    const auto text = textOf(value);
    if (!text) return false;
    Story& st = storyOf(*d_, story_);
    const bool inMain = story_ == StoryId::Main;
    // The new text replaces the span: start stays and end moves to the end of the new text.
    end_ = replaceSpan(st, start_, end_, [&] { st.typeText(*text, inMain); });
    return true;
  }

  // Public so that rangeSpan and setRangeSpan can read and move them.
  std::shared_ptr<Session> s_;
  std::shared_ptr<Document> d_;
  StoryId story_;
  std::size_t start_, end_;

 private:
  // Edits made since may have shortened the story.
  void clamp() {
    const std::size_t size = storyOf(*d_, story_).size();
    end_ = std::min(end_, size);
    start_ = std::min(start_, end_);
  }
};

}  // namespace

Story& storyOf(Document& d, StoryId id) {
  // Any id other than Header or Footer gives the main story.
  switch (id) {
    case StoryId::Header:
      return d.header;
    case StoryId::Footer:
      return d.footer;
    case StoryId::Main:
      break;
  }
  return d.main;
}

ole::ObjectPtr makeRange(std::shared_ptr<Session> s, std::shared_ptr<Document> d, StoryId story,
                         std::size_t start, std::size_t end) {
  return std::make_shared<RangeObject>(std::move(s), std::move(d), story, start, end);
}

// Reads a Range value's span, clamped like invoke's but without changing the object; false for any
// other value.
bool rangeSpan(const Value& value, std::shared_ptr<Document>& d, StoryId& story, std::size_t& start,
               std::size_t& end) {
  const auto* r = dynamic_cast<RangeObject*>(value.object().get());
  if (!r) return false;
  d = r->d_;
  story = r->story_;
  end = std::min(r->end_, storyOf(*d, story).size());
  start = std::min(r->start_, end);
  return true;
}

// Used by Range.Find to move the range onto what it found.
void setRangeSpan(const ole::ObjectPtr& range, std::size_t start, std::size_t end) {
  // The span is set as given and clamped at the range's next call; other objects are left alone.
  if (auto* r = dynamic_cast<RangeObject*>(range.get())) {
    r->start_ = start;
    r->end_ = end;
  }
}

std::size_t replaceSpan(Story& story, std::size_t start, std::size_t end,
                        const std::function<void()>& insert) {
  // The selection is saved before the span is selected for erasing, so it can be put back
  // afterwards.
  const std::size_t anchor = story.anchor(), active = story.position();
  story.select(start, end);
  story.erase(story.selectionStart(), story.selectionEnd());
  end = std::max(end, start);
  insert();
  // The caret after `insert` gives the new end, so `insert` must type at the caret.
  const std::size_t newEnd = story.position();
  // A selection inside the span (the found text itself, say) ends after the new text.
  const std::size_t lo = std::min(anchor, active), hi = std::max(anchor, active);
  if (lo >= start && hi <= end && hi > start) {
    story.moveTo(newEnd);
  } else {
    // Positions before the span stay, those after it shift by the change in length, and those
    // inside go to the new end. Replacing 5..8 with two characters gives newEnd 7, and a caret at
    // 10 moves to 9.
    auto map = [&](std::size_t x) { return x <= start ? x : x >= end ? x - end + newEnd : newEnd; };
    story.select(map(anchor), map(active));
  }
  return newEnd;
}

}  // namespace doc
