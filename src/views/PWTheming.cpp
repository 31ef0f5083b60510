/*
 * Fills ten colour fields from the settings document: the texts are read by key, stored beside the
 * colours, and parsed into channels from 0 to 1. Start overwrites all ten texts and colours, so
 * the texts set in the class do not survive it, and a missing or malformed entry ends as
 * kUnparsed.
 */
#include "views/PWTheming.h"

#include "engine/data/Registry.h"

#include <cctype>

#include "state/PWJSON.h"
#include "state/PWPreferences.h"
#include "engine/Engine.h"

namespace game {

void PWTheming::describe(engine::TypeBuilder<PWTheming>& t) {
  t.field("DEBUG_MODE", &PWTheming::DEBUG_MODE)
      .field("color1", &PWTheming::color1)
      .field("color2", &PWTheming::color2)
      .field("color3", &PWTheming::color3)
      .field("color4", &PWTheming::color4)
      .field("color5", &PWTheming::color5)
      .field("color6", &PWTheming::color6)
      .field("color7", &PWTheming::color7)
      .field("color8", &PWTheming::color8)
      .field("color9", &PWTheming::color9)
      .field("color10", &PWTheming::color10)
      .field("color1S", &PWTheming::color1S)
      .field("color2S", &PWTheming::color2S)
      .field("color3S", &PWTheming::color3S)
      .field("color4S", &PWTheming::color4S)
      .field("color5S", &PWTheming::color5S)
      .field("color6S", &PWTheming::color6S)
      .field("color7S", &PWTheming::color7S)
      .field("color8S", &PWTheming::color8S)
      .field("color9S", &PWTheming::color9S)
      .field("color10S", &PWTheming::color10S);
}

// Must keep the same order as colourTexts: SetUpColours pairs the two by index, with index 0
// standing for color1.
std::array<glm::vec4*, PWTheming::kColourCount> PWTheming::colours() {
  return {&color1, &color2, &color3, &color4, &color5, &color6, &color7, &color8, &color9, &color10};
}

std::array<std::string*, PWTheming::kColourCount> PWTheming::colourTexts() {
  return {&color1S, &color2S, &color3S, &color4S, &color5S, &color6S, &color7S, &color8S, &color9S, &color10S};
}

void PWTheming::start() {
  copyDebugFlag();
  trace("Start");
  SetUpColours();
}

std::array<std::string, PWTheming::kColourCount> PWTheming::readColourTexts(engine::Engine& engine) {
  const auto document = PWJSON(engine).ReadJSONFromFile();
  // The member may exist without being an object, so the loop tests the type before it looks up a
  // key; all texts then stay empty.
  const auto table = document.value("Colours", nlohmann::json::object());
  std::array<std::string, kColourCount> texts;
  for (int i = 0; i < kColourCount; ++i) {
    // Keys count from 1 while the array counts from 0: index 0 reads "colour1" and index 9 reads
    // "colour10".
    const std::string key = "colour" + std::to_string(i + 1);
    // A missing member replaces the default with the empty text, which does not parse.
    if (table.is_object() && table.contains(key) && table[key].is_string()) texts[i] = table[key].get<std::string>();
  }
  return texts;
}

void PWTheming::SetUpColours() {
  const auto read = readColourTexts(engine());
  auto texts = colourTexts();
  auto values = colours();
  for (int i = 0; i < kColourCount; ++i) {
    *texts[i] = read[i];
    *values[i] = parseHtmlColour(*texts[i]).value_or(kUnparsed);
  }
}

std::optional<glm::vec4> PWTheming::parseHtmlColour(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Each digit is checked first because stoi would throw on "zz" and read "1z" as 1. The cast is
  // needed since isxdigit is undefined for negative char values.
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  auto channel = [&](size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.f; };
  // For "#E56161" the pairs start at 1, 3 and 5: E5 is 229, giving about 0.898, and 61 is 97,
  // giving about 0.380. Seven characters hold no alpha pair, so alpha is 1.
  return glm::vec4{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.f};
}

}  // namespace game
