#pragma once
// Moving the insertion point or the active end of the selection by characters, words, lines
// and paragraphs. There is no page layout here: a paragraph is one line, a table row one.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/doc/model.h"

namespace doc {

// Units as the automation interface numbers them.
constexpr int kCharacterUnit = 1;
constexpr int kWordUnit = 2;
constexpr int kParagraphUnit = 4;
constexpr int kLineUnit = 5;
constexpr int kStoryUnit = 6;

enum class Direction { Left, Right, Up, Down };

// Moves `count` units (characters and words left or right, lines and paragraphs up or down);
// with `extend` the anchor stays. Answers the units moved, nullopt for a unit that does not
// go that way.
std::optional<std::size_t> moveSelection(Story& st, Direction dir, int unit, std::int64_t count,
                                         bool extend);
// HomeKey / EndKey by story or line; answers the characters moved.
std::optional<std::size_t> homeOrEnd(Story& st, bool end, int unit, bool extend);

}  // namespace doc
