#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/data/Describable.h"

namespace engine {

// A one-line text input. While it has the focus it takes the frame's typed text and editing
// keys, and shows its text with a blinking caret in the TextLabel on its own object; while
// the text is empty a child named "Placeholder" shows the hint. A press inside its rectangle
// gives it the focus, a press elsewhere takes the focus away.
class TextField : public Component {
 public:
  static void describe(TypeBuilder<TextField>& t);
  void update() override;

  std::string text;
  int32_t characterLimit = 254;  // in code points
  std::string contentType = "standard";  // "email" asks for the e-mail keyboard where there is one

  // Select: the field takes the focus (onSelect). Activate: typing goes to it from now on.
  void select();
  void activate();
  void deselect();
  bool focused() const { return focused_; }

  // Editing as the keyboard does it; each change reports onValueChanged.
  void insert(const std::string& utf8);
  void backspace();
  void deleteForward();
  void moveCaret(int codePoints);
  void submit();
  // Replaces the whole text; the caret goes to its end.
  void setText(const std::string& value);
  size_t caret() const { return caret_; }  // in bytes, always on a code-point boundary

  // What the label shows now.
  std::string displayText(bool caretVisible) const;

  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onSubmit;
  std::function<void()> onSelect;
  std::function<void()> onDeselect;

  static constexpr const char* kCaret = "|";

 private:
  void changed();
  void takeKeyboard();
  void followPresses();
  void showInLabel();

  bool focused_ = false;
  size_t caret_ = 0;
};

// Cleans outside text for a one-line field: invalid UTF-8 bytes and control characters
// (line breaks, tabs) are dropped.
std::string singleLineText(const std::string& utf8);

}  // namespace engine
