/*
 * Edits a line of UTF-8 text through a byte caret that moves by whole code points. Each update
 * settles the focus from a new touch, then feeds in typed text and edit keys if focused, then
 * writes the label, so one frame's input shows in that same frame. The text field is public and
 * may be replaced at any moment, so the edits clamp the caret to its length before using it.
 */
#include "engine/ui/TextField.h"
#include <algorithm>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/data/Registry.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

// Length of the UTF-8 sequence that starts with this byte; 0 for a byte that cannot start one.
size_t textFieldSequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass the last
  // Unicode code point, so both give 0.
  if ((lead & 0xE0) == 0xC0) return lead >= 0xC2 ? 2 : 0;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return lead <= 0xF4 ? 4 : 0;
  return 0;
}

bool textFieldContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t textFieldCodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if (!textFieldContinuation(c)) ++n;
  return n;
}

}  // namespace

std::string singleLineText(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t len = textFieldSequenceLength(lead);
    // The length is checked first so that a sequence cut off at the end of the string is never
    // read past it.
    bool ok = len > 0 && i + len <= utf8.size();
    for (size_t k = 1; ok && k < len; ++k) ok = textFieldContinuation(static_cast<unsigned char>(utf8[i + k]));
    if (!ok) {
      // Only the bad byte is skipped, so a good character after it survives: the bytes C3 41 lose
      // C3 and keep "A".
      ++i;
      continue;
    }
    if (len > 1 || (lead >= 0x20 && lead != 0x7F)) out.append(utf8, i, len);
    i += len;
  }
  return out;
}

void TextField::describe(TypeBuilder<TextField>& t) {
  t.field("text", &TextField::text)
      .field("characterLimit", &TextField::characterLimit)
      .field("contentType", &TextField::contentType);
}

void TextField::select() {
  // A field that already has the focus keeps its caret where it was, but onSelect is still called.
  if (!focused_) {
    focused_ = true;
    caret_ = text.size();
  }
  if (onSelect) onSelect();
}

void TextField::activate() {
  focused_ = true;
  caret_ = std::min(caret_, text.size());
}

void TextField::deselect() {
  if (!focused_) return;
  focused_ = false;
  if (onDeselect) onDeselect();
}

void TextField::insert(const std::string& utf8) {
  std::string clean = singleLineText(utf8);
  // A limit of zero or less means no limit.
  const size_t room = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
  const size_t have = textFieldCodePoints(text);
  // Must come before the subtraction below, which is unsigned and would wrap round if the text
  // were already over the limit. With a limit of 5 and 3 code points present, inserting "abc"
  // keeps "ab".
  if (have >= room) return;
  // Keep whole code points up to the room that is left.
  size_t keep = 0, points = 0;
  while (keep < clean.size() && points < room - have) {
    // The cleaned text starts each sequence with a valid lead byte, so the length is never 0 and
    // the loop moves on.
    keep += textFieldSequenceLength(static_cast<unsigned char>(clean[keep]));
    ++points;
  }
  clean.resize(keep);
  if (clean.empty()) return;
  caret_ = std::min(caret_, text.size());
  text.insert(caret_, clean);
  caret_ += clean.size();
  changed();
}

void TextField::backspace() {
  caret_ = std::min(caret_, text.size());
  if (caret_ == 0) return;
  // Steps back over continuation bytes to the lead byte. In "aé" with the caret at 3, start goes
  // from 2 to 1 and both bytes of "é" are erased.
  size_t start = caret_ - 1;
  while (start > 0 && textFieldContinuation(static_cast<unsigned char>(text[start]))) --start;
  text.erase(start, caret_ - start);
  caret_ = start;
  changed();
}

void TextField::deleteForward() {
  caret_ = std::min(caret_, text.size());
  if (caret_ == text.size()) return;
  size_t end = caret_ + 1;
  while (end < text.size() && textFieldContinuation(static_cast<unsigned char>(text[end]))) ++end;
  text.erase(caret_, end - caret_);
  changed();
}

void TextField::moveCaret(int codePoints) {
  caret_ = std::min(caret_, text.size());
  // A count larger than the distance to the end of the text simply stops there.
  for (; codePoints < 0 && caret_ > 0; ++codePoints)
    do --caret_;
    while (caret_ > 0 && textFieldContinuation(static_cast<unsigned char>(text[caret_])));
  for (; codePoints > 0 && caret_ < text.size(); --codePoints)
    do ++caret_;
    while (caret_ < text.size() && textFieldContinuation(static_cast<unsigned char>(text[caret_])));
}

void TextField::submit() {
  if (onSubmit) onSubmit(text);
}

void TextField::setText(const std::string& value) {
  text = singleLineText(value);
  caret_ = text.size();
  changed();
}

// Called once text and caret are both up to date, so a handler that reads the field sees the
// finished edit.
void TextField::changed() {
  if (onValueChanged) onValueChanged(text);
}

std::string TextField::displayText(bool caretVisible) const {
  if (!focused_) return text;
  std::string shown = text;
  // The caret goes into a copy, so it never becomes part of the text that is reported or
  // submitted.
  if (caretVisible) shown.insert(std::min(caret_, shown.size()), kCaret);
  return shown;
}

void TextField::takeKeyboard() {
  const Input& in = engine().input();
  // Typed text goes in before the keys, so letters and Enter arriving in one frame submit with
  // those letters included.
  if (!in.typedText().empty()) insert(in.typedText());
  for (EditKey k : in.editKeys()) {
    if (!focused_) return;  // a handler may have closed the field
    switch (k) {
      case EditKey::Backspace: backspace(); break;
      case EditKey::Delete: deleteForward(); break;
      case EditKey::Left: moveCaret(-1); break;
      case EditKey::Right: moveCaret(1); break;
      case EditKey::Home: caret_ = 0; break;
      case EditKey::End: caret_ = text.size(); break;
      case EditKey::Enter: submit(); break;
    }
  }
}

void TextField::followPresses() {
  const Input& in = engine().input();
  // Only the first touch counts, and only in the frame it begins; holding or sliding it does not
  // change the focus.
  if (in.touchCount() == 0 || in.touch(0).phase != TouchPhase::Began) return;
  if (screenRectOf(object()).contains(in.touch(0).position))
    select();
  else
    deselect();
}

void TextField::showInLabel() {
  // A child named "Placeholder" is the hint in its own style, shown while there is no text.
  bool hinted = false;
  for (auto& child : object().children())
    if (child->name == "Placeholder") {
      child->setActive(text.empty());
      hinted = true;
    }
  auto* label = object().getComponent<TextLabel>();
  if (!label) return;
  if (hinted && text.empty()) {
    label->text.clear();  // the caret would sit across the hint
    return;
  }
  // The caret blinks twice a second, on real time so a paused game still shows it.
  const bool caretOn = static_cast<int64_t>(engine().time().unscaledTime * 2.0) % 2 == 0;
  // At 1.2 seconds the product truncates to 2, which is even, so the caret shows; at 1.7 it is 3
  // and the caret is hidden.
  label->text = displayText(caretOn);
}

void TextField::update() {
  followPresses();
  if (focused_) takeKeyboard();
  showInLabel();
}

}  // namespace engine
