#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace desktop {

struct TextRun {
  std::string text;
  glm::vec4 color;
  float size;  // reference units
  bool bold;
};
using TextLine = std::vector<TextRun>;

// Splits a label's text into lines of styled runs. With rich text on, <b>…</b>,
// <color=#rrggbb>…</color> (or #rrggbbaa) and <size=N>…</size> nest; a tag it does not know
// stays as text, as does every tag when rich text is off.
std::vector<TextLine> parseRichText(const std::string& text, bool rich, const glm::vec4& color, float size, bool bold);

}  // namespace desktop
