#pragma once
// The clipboard stand-in: one in-process text slot. The desktop clipboard is never touched.
// Open/Empty/Set/Close follow the platform calls: a store or an empty needs the clipboard
// open; an empty text stored leaves the clipboard empty.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ole {

class Clipboard {
 public:
  bool open();                              // false when already open
  bool close();                             // false when not open
  bool empty();                             // false when not open
  bool setText(std::string_view ansi);      // false when not open
  std::optional<std::string> text() const;  // nullopt when it holds nothing
  bool isOpen() const { return open_; }
  // Counts the changes of the clipboard's content (each empty and each store), so a program
  // can tell whether the clipboard was taken since it last looked.
  std::uint64_t sequence() const { return sequence_; }

 private:
  bool open_ = false;
  std::uint64_t sequence_ = 0;
  std::optional<std::string> text_;
};

// The process's clipboard.
Clipboard& clipboard();

// Puts a text on the clipboard the way the runtime does: opens it, empties it, stores the text
// without its trailing blanks unless nothing is left, closes it. False (and nothing changed)
// when the clipboard is already open.
bool putClipboardText(std::string_view ansi);

}  // namespace ole
