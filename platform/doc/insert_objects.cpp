// What is put into a document at a place: merge fields (Fields.Add), text (WordBasic.Insert)
// and pictures (InlineShapes.AddPicture).
#include "platform/doc/objects.h"
#include "platform/doc/picture_file.h"
#include "platform/doc/values.h"
#include "platform/text/cp1252.h"

namespace doc {

namespace {

using ole::Args;
using ole::Result;
using ole::Value;

// The Type value Fields.Add must carry; a field of any other type is refused with a message rather
// than stored.
constexpr std::int64_t kMergeField = 59;

// Fields.Add(Range, Type, Text, PreserveFormatting): only merge fields, named by Text.
class FieldsObject : public ole::AutomationObject {
 public:
  FieldsObject(std::shared_ptr<Session> s, std::shared_ptr<Document> d)
      : s_(std::move(s)), d_(std::move(d)) {}
  std::string typeName() const override { return "Fields"; }

  // A range that is not a span of this same document returns nullopt without a refusal, while a
  // wrong type or a blank name is refused with a message.
  Result invoke(std::string_view m, const Args& args) override {
    if (m == "COUNT" && args.empty()) return Value(count());
    if (m != "ADD") return std::nullopt;
    std::shared_ptr<Document> d;
    StoryId story = StoryId::Main;
    std::size_t start = 0, end = 0;
    const Value* range = argument(args, 0);
    const Value* type = argument(args, 1);
    const Value* text = argument(args, 2);
    const auto name = text ? textOf(*text) : std::nullopt;
    if (!range || !rangeSpan(*range, d, story, start, end) || d != d_) return std::nullopt;
    if (!type || integerOf(*type) != kMergeField || !name || text::clip(*name).empty()) {
      s_->refuse("Cannot add the field: only merge fields, each with its field name, are kept");
      return std::nullopt;
    }
    Story& st = storyOf(*d_, story);
    Run field;
    field.kind = RunKind::Field;
    // The name is kept clipped and in UTF-8; executeMerge turns it back with fromUtf8 to look the
    // value up in the data.
    field.text = text::toUtf8(text::clip(*name));
    // The story's format is read inside the callback, so it is taken when replaceSpan runs the
    // insertion, not before the call.
    replaceSpan(st, start, end, [&] {
      field.format = st.format();
      st.insertObject(field);
    });
    return Value();
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  // Sums the field runs of the main, header and footer stories, paragraph by paragraph.
  std::int64_t count() const {
    std::int64_t n = 0;
    for (const Story* st : {&d_->main, &d_->header, &d_->footer})
      for (const Paragraph& p : st->paragraphs())
        for (const Run& r : p.runs) n += r.kind == RunKind::Field ? 1 : 0;
    return n;
  }
  std::shared_ptr<Session> s_;
  std::shared_ptr<Document> d_;
};

// WordBasic.Insert(Text): types at the selection, replacing what is selected.
class WordBasicObject : public ole::AutomationObject {
 public:
  explicit WordBasicObject(std::shared_ptr<Session> s) : s_(std::move(s)) {}
  std::string typeName() const override { return "WordBasic"; }
  Result invoke(std::string_view m, const Args& args) override {
    const Value* arg = argument(args, 0);
    const auto text = arg ? textOf(*arg) : std::nullopt;
    // Exactly one argument readable as text and an active document are needed; anything else gives
    // nullopt with no refusal.
    if (m != "INSERT" || args.size() != 1 || !text || !s_->active) return std::nullopt;
    Document& d = *s_->active;
    // The flag passed is whether the document's seek points at the main story.
    d.activeStory().typeText(*text, d.seek == StoryId::Main);
    return Value();
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  std::shared_ptr<Session> s_;
};

// Selection.InlineShapes.AddPicture(FileName, LinkToFile, SaveWithDocument): the picture is
// embedded at its natural size in place of the selection. A link without a copy kept in the
// document cannot be written here and is refused.
class InlineShapesObject : public ole::AutomationObject {
 public:
  explicit InlineShapesObject(std::shared_ptr<Session> s) : s_(std::move(s)) {}
  std::string typeName() const override { return "InlineShapes"; }
  Result invoke(std::string_view m, const Args& args) override {
    if (m != "ADDPICTURE" || !s_->active || args.size() > 3) return std::nullopt;
    const Value* nameArg = argument(args, 0);
    const auto name = nameArg ? textOf(*nameArg) : std::nullopt;
    if (!name || text::clip(*name).empty()) return std::nullopt;
    const Value* linkArg = argument(args, 1);
    const Value* saveArg = argument(args, 2);
    // A missing LinkToFile means no link, but a present non-integer one counts as a link; a
    // missing SaveWithDocument means save, a non-integer one means not. Example: (name, 1) links
    // and saves, (name, 1, 0) is refused.
    const bool link = linkArg && integerOf(*linkArg).value_or(1) != 0;
    const bool save = !saveArg || integerOf(*saveArg).value_or(0) != 0;
    const std::string shown(text::clip(*name));
    if (link && !save) {
      s_->refuse("Cannot insert the picture " + shown +
                 ": a picture only linked to its file cannot be kept here");
      return std::nullopt;
    }
    std::string error;
    // The file is read once here; the run then holds its own Picture through a shared pointer.
    auto picture = readPicture(text::toUtf8(shown), error);
    if (!picture) {
      s_->refuse("Cannot insert the picture " + shown + ": " + error);
      return std::nullopt;
    }
    Story& st = s_->active->activeStory();
    Run run;
    run.kind = RunKind::Picture;
    run.format = st.format();
    run.picture = std::make_shared<const Picture>(std::move(*picture));
    st.insertObject(std::move(run));
    return Value();
  }
  bool put(std::string_view, const Args&, const Value&) override { return false; }

 private:
  std::shared_ptr<Session> s_;
};

}  // namespace

// The factories keep the object classes private to this file; each object shares the session, and
// for fields the document, it acts on.
ole::ObjectPtr makeFields(std::shared_ptr<Session> s, std::shared_ptr<Document> d) {
  return std::make_shared<FieldsObject>(std::move(s), std::move(d));
}

ole::ObjectPtr makeWordBasic(std::shared_ptr<Session> s) {
  return std::make_shared<WordBasicObject>(std::move(s));
}

ole::ObjectPtr makeInlineShapes(std::shared_ptr<Session> s) {
  return std::make_shared<InlineShapesObject>(std::move(s));
}

}  // namespace doc
