/*
 * Keeps one in-process text slot whose changes require the clipboard to be open. The sequence
 * counter rises on each empty and each store.
 */
#include "platform/ole/clipboard.h"

#include "platform/text/cp1252.h"

namespace ole {

bool Clipboard::open() {
  if (open_) return false;
  open_ = true;
  return true;
}

bool Clipboard::close() {
  if (!open_) return false;
  open_ = false;
  return true;
}

bool Clipboard::empty() {
  if (!open_) return false;
  text_.reset();
  ++sequence_;
  return true;
}

bool Clipboard::setText(std::string_view ansi) {
  if (!open_) return false;
  // An empty text clears the slot, so text() answers nullopt, as after empty().
  if (ansi.empty()) {
    text_.reset();
  } else {
    text_ = std::string(ansi);
  }
  ++sequence_;
  return true;
}

std::optional<std::string> Clipboard::text() const {
  return text_;
}

bool putClipboardText(std::string_view ansi) {
  Clipboard& board = clipboard();
  // An already open clipboard leaves everything unchanged and answers false.
  if (!board.open()) return false;
  board.empty();
  const std::string_view kept = text::clip(ansi);
  // A text that clips to nothing is not stored, leaving the clipboard emptied.
  if (!kept.empty()) board.setText(kept);
  board.close();
  return true;
}

Clipboard& clipboard() {
  static Clipboard board;
  return board;
}

}  // namespace ole
