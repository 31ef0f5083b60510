#pragma once
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// The app's ten theme colours, read once at start from the settings document.
class PWTheming : public TracedComponent {
 public:
  static constexpr int kColourCount = 10;
  static void describe(engine::TypeBuilder<PWTheming>& t);
  void start() override;

  void SetUpColours();
  // The settings document's ten colour texts, in order; empty where one is missing.
  static std::array<std::string, kColourCount> readColourTexts(engine::Engine& engine);
  // "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
  static std::optional<glm::vec4> parseHtmlColour(const std::string& text);
  // What a colour that does not parse becomes.
  static constexpr glm::vec4 kUnparsed{0.f, 0.f, 0.f, 0.f};

  glm::vec4 color1{0.f}, color2{0.f}, color3{0.f}, color4{0.f}, color5{0.f};
  glm::vec4 color6{0.f}, color7{0.f}, color8{0.f}, color9{0.f}, color10{0.f};
  std::string color1S = "#F2F4F9";
  std::string color2S = "#626262";
  std::string color3S = "#FFFFFF";
  std::string color4S = "#E56161";
  std::string color5S = "#FED715";
  std::string color6S = "#21C300";
  std::string color7S = "#000000";
  std::string color8S = "#000000";
  std::string color9S = "#000000";
  std::string color10S = "#000000";

  // The numbered colours, 1 to 10, in order.
  std::array<glm::vec4*, kColourCount> colours();
  std::array<std::string*, kColourCount> colourTexts();
};

}  // namespace game
