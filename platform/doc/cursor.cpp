/*
 * Moves a story's insertion point or selection by characters, words, lines or paragraphs, or to
 * the ends of a line or the story. Words are found in a flat copy of the text in which each
 * paragraph ends in a carriage return. moveSelection counts the steps that actually moved, stops
 * early at either end, and either extends from the anchor or collapses to one point. homeOrEnd
 * returns the distance jumped. A unit that does not suit the direction gives nullopt.
 */
#include "platform/doc/cursor.h"

#include <algorithm>

namespace doc {

namespace {

// ASCII letters and digits are word characters, and so are bytes from 0xC0 up, except 0xD7 and
// 0xF7.
bool wordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return true;
  return u >= 0xC0 && u != 0xD7 && u != 0xF7;
}

std::string flatText(const Story& st) {
  std::string s;
  // Each paragraph adds its text and one carriage return for its mark.
  for (const Paragraph& p : st.paragraphs()) s += p.text() + '\r';
  return s;
}

// A word is a run of letters and digits, or one other character, with the blanks after it.
std::size_t nextWord(const std::string& s, std::size_t at) {
  // For example, in "ab, c" a move from 0 stops at 2 after "ab", and a move from 2 takes the comma
  // and its blank and stops at 4.
  if (at >= s.size()) return at;
  if (wordChar(s[at])) {
    while (at < s.size() && wordChar(s[at])) ++at;
  } else if (s[at] != ' ') {
    ++at;
  }
  while (at < s.size() && s[at] == ' ') ++at;
  return at;
}

// Blanks before the point are passed first, then one word or one other character. In "ab  cd", a
// move from 4 skips to 2 and then to 0.
std::size_t previousWord(const std::string& s, std::size_t at) {
  while (at > 0 && s[at - 1] == ' ') --at;
  if (at == 0) return 0;
  if (wordChar(s[at - 1])) {
    while (at > 0 && wordChar(s[at - 1])) --at;
  } else {
    --at;
  }
  return at;
}

// Lines, without a page layout: a paragraph outside tables is one line, a table row is one.
struct Line {
  std::size_t first, last;  // paragraph indexes
};

// Neighbouring paragraphs of cells in the same table and row join into one line. Every other
// paragraph is a line of its own.
std::vector<Line> linesOf(const Story& st) {
  std::vector<Line> lines;
  const auto& ps = st.paragraphs();
  for (std::size_t i = 0; i < ps.size(); ++i) {
    if (ps[i].cell && !lines.empty()) {
      const Paragraph& prev = ps[lines.back().last];
      if (prev.cell && prev.cell->table == ps[i].cell->table && prev.cell->row == ps[i].cell->row) {
        lines.back().last = i;
        continue;
      }
    }
    lines.push_back({i, i});
  }
  return lines;
}

std::size_t lineOf(const std::vector<Line>& lines, std::size_t para) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (para >= lines[i].first && para <= lines[i].last) return i;
  // A paragraph found in no line is counted as the last line.
  return lines.size() - 1;
}

}  // namespace

std::optional<std::size_t> moveSelection(Story& st, Direction dir, int unit, std::int64_t count,
                                         bool extend) {
  if (count < 0) {
    // A negative count moves the other way by its size.
    dir = dir == Direction::Left    ? Direction::Right
          : dir == Direction::Right ? Direction::Left
          : dir == Direction::Up    ? Direction::Down
                                    : Direction::Up;
    count = -count;
  }
  const bool horizontal = dir == Direction::Left || dir == Direction::Right;
  const bool backward = dir == Direction::Left || dir == Direction::Up;
  // Left and Right take characters or words. Up and Down take lines or paragraphs.
  if (horizontal ? (unit != kCharacterUnit && unit != kWordUnit)
                 : (unit != kLineUnit && unit != kParagraphUnit))
    return std::nullopt;
  // The final mark's position is as far forward as any move goes.
  const std::size_t last = st.size() - 1;
  const std::size_t anchor = st.anchor();
  std::size_t active = st.position();
  std::size_t moved = 0;
  if (!extend && st.selectionStart() != st.selectionEnd()) {
    // Moving without extending first collapses the selection to the end it moves towards;
    // across characters and words that counts as one move.
    active = backward ? st.selectionStart() : st.selectionEnd();
    if (horizontal && count > 0) {
      --count;
      moved = 1;
    } else if (!horizontal && !backward && st.locate(active).second == 0 &&
               active > st.selectionStart()) {
      // A selection of whole lines ends at the start of the next one; it moves from its last.
      active = active - 1;
    }
  }
  const std::string s = flatText(st);
  const auto& ps = st.paragraphs();
  const std::vector<Line> lines = linesOf(st);
  for (std::int64_t i = 0; i < count; ++i) {
    std::size_t next = active;
    if (unit == kCharacterUnit) {
      next = backward ? (active > 0 ? active - 1 : 0) : std::min(active + 1, last);
    } else if (unit == kWordUnit) {
      // A forward word move stops at the final mark rather than past it.
      next = backward ? previousWord(s, active) : std::min(nextWord(s, active), last);
    } else if (unit == kParagraphUnit) {
      const auto [para, offset] = st.locate(active);
      if (backward) {
        // Moving back goes to the start of the current paragraph when inside it, and otherwise to
        // the start of the previous one.
        next = offset > 0 ? st.startOf(para) : (para > 0 ? st.startOf(para - 1) : 0);
      } else {
        // In the last paragraph the point stays put, which ends the loop.
        next = para + 1 < ps.size() ? st.startOf(para + 1) : active;
      }
    } else {
      const auto [para, offset] = st.locate(active);
      const std::size_t line = lineOf(lines, para);
      if (backward ? line == 0 : line + 1 == lines.size()) break;
      const std::size_t target = lines[backward ? line - 1 : line + 1].first;
      // The offset is kept but clamped to the target paragraph. For example, offset 7 lands at 4
      // in a paragraph of 4 characters. In a table row, the target is the row's first paragraph.
      next = st.startOf(target) + std::min(offset, ps[target].length());
    }
    // A step that moves nothing ends the count early, so the return value may be less than asked.
    if (next == active) break;
    active = next;
    ++moved;
  }
  // Extending keeps the anchor and moves only the active end.
  if (extend) {
    st.select(anchor, active);
  } else {
    st.moveTo(active);
  }
  return moved;
}

std::optional<std::size_t> homeOrEnd(Story& st, bool end, int unit, bool extend) {
  const std::size_t anchor = st.anchor();
  const std::size_t from = st.position();
  std::size_t to = 0;
  if (unit == kStoryUnit) {
    to = end ? st.size() - 1 : 0;
  } else if (unit == kLineUnit) {
    const auto [para, offset] = st.locate(from);
    // The end of a line is the end of its paragraph, before the paragraph mark.
    to = st.startOf(para) + (end ? st.paragraphs()[para].length() : 0);
  } else {
    return std::nullopt;
  }
  if (extend) {
    st.select(anchor, to);
  } else {
    st.moveTo(to);
  }
  // The distance is returned as a positive number whichever way the point moved.
  return from > to ? from - to : to - from;
}

}  // namespace doc
