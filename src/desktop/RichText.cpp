/*
 * Walks the text once, gathering characters into a pending run that is written out under the style
 * on top of a stack when a line or style ends. An opening tag pushes a changed copy of that style
 * and a closing tag pops it, while a parallel stack of names checks the nesting. Styles carry over
 * line breaks and may still be open at the end.
 */
#include "desktop/RichText.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace desktop {

namespace {

struct Style {
  glm::vec4 color;
  float size;
  bool bold;
};

std::optional<glm::vec4> parseColor(const std::string& hex, float alpha) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return std::nullopt;
  for (size_t i = 1; i < hex.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return std::nullopt;
  auto byte = [&](size_t at) { return static_cast<float>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16)) / 255.f; };
  // Six digits keep the alpha already in force: "#ff8000" inside alpha 0.5 gives about (1, 0.502,
  // 0, 0.5).
  return glm::vec4(byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : alpha);
}

// Applies one tag to the style stack; false when the tag is not one of ours.
bool applyTag(const std::string& tag, std::vector<Style>& stack, std::vector<std::string>& open) {
  Style next = stack.back();
  if (!tag.empty() && tag[0] == '/') {
    const std::string name = tag.substr(1);
    // Only the innermost open tag can close: in "<b><size=20>x</b>" the "</b>" is refused. The
    // check also keeps the base style from being popped, so stack.back() stays valid.
    if (open.empty() || open.back() != name) return false;
    open.pop_back();
    stack.pop_back();
    return true;
  }
  std::string name = tag, value;
  if (auto eq = tag.find('='); eq != std::string::npos) {
    name = tag.substr(0, eq);
    value = tag.substr(eq + 1);
  }
  if (name == "b" && value.empty()) {
    next.bold = true;
  } else if (name == "color") {
    auto c = parseColor(value, next.color.a);
    if (!c) return false;
    next.color = *c;
  } else if (name == "size") {
    char* end = nullptr;
    const float s = std::strtof(value.c_str(), &end);
    if (value.empty() || *end != '\0' || s <= 0.f) return false;
    next.size = s;
  } else {
    return false;
  }
  stack.push_back(next);
  open.push_back(name);
  return true;
}

}  // namespace

std::vector<TextLine> parseRichText(const std::string& text, bool rich, const glm::vec4& color, float size, bool bold) {
  // Empty text still gives one line, without runs.
  std::vector<TextLine> lines(1);
  std::vector<Style> stack{{color, size, bold}};
  std::vector<std::string> open;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    const Style& s = stack.back();
    lines.back().push_back({pending, s.color, s.size, s.bold});
    pending.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\n') {
      flush();
      lines.emplace_back();
      continue;
    }
    if (rich && ch == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string::npos) {
        const std::string tag = text.substr(i + 1, close - i - 1);
        // Tried on copies, because the pending text must be flushed under the old style before the
        // new one takes over.
        std::vector<Style> styled = stack;
        std::vector<std::string> opened = open;
        if (applyTag(tag, styled, opened)) {
          flush();
          stack = std::move(styled);
          open = std::move(opened);
          i = close;
          continue;
        }
      }
    }
    // After a refused tag only its '<' is added, so in "a < b <b>c" the later "<b>" is still
    // found.
    pending += ch;
  }
  flush();
  return lines;
}

}  // namespace desktop
