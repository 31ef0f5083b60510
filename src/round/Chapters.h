#pragma once
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The fifty levels come in chapters of ten, each with its own palette and, where it brings a
// new rule, a short hint shown the first time the player meets it. All of it is data, read
// from one document; colours name the theme's numbered colours ("colour1" … "colour10"), so
// a palette follows the theme.
class Chapters {
 public:
  static constexpr const char* kDocument = "Json/PWChapters.json";

  struct Hint {
    std::string title;
    std::string text;
  };
  // A colour of the palette: a theme colour, or a mix of two by an amount (0 = the first).
  struct ColourRecipe {
    int colour = 0;    // 1 to 10
    int towards = 0;   // 0: no mix
    float amount = 0.f;
  };
  struct Chapter {
    std::map<std::string, ColourRecipe> palette;  // by role: "wall", "floor", "ring", …
    std::optional<Hint> hint;
  };

  Chapters() = default;
  // Reads the document; a missing or broken one is one log line and gives no chapters, so
  // every level keeps the look its scene gives it and no hint shows.
  static Chapters load(engine::Engine& engine);
  // Parses a document; the reason in `problem` when it cannot be used.
  static Chapters parse(const nlohmann::json& document, std::string& problem);

  // The chapter of a level (0 for levels 1 to 10), or nullopt for a level in none.
  std::optional<int> chapterOf(int level) const;
  const Chapter* chapter(int index) const;
  int count() const { return static_cast<int>(chapters_.size()); }
  int levelsPerChapter() const { return levelsPerChapter_; }

  // A recipe made from the theme's ten colours.
  static glm::vec4 mix(const ColourRecipe& recipe, const std::array<glm::vec4, 10>& theme);

 private:
  int levelsPerChapter_ = 10;
  std::vector<Chapter> chapters_;
};

}  // namespace game
