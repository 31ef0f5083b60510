#pragma once
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/data/Describable.h"
#include "round/Chapters.h"

namespace game {

// Dresses the round in its chapter's palette, made from the theme's colours: the rear wall,
// the floor bar, the ring and the sky behind them, and the ring's marks through tint(). Levels
// outside every chapter, or a game without its theme, keep the look the scene gives them. The
// outcome's materials still replace the wall's and the bar's when the round ends.
class ChapterPalette : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<ChapterPalette>& t);
  void update() override;

  // The colour of a role ("wall", "floor", "ring", "sky", "ticks", "lead") in this round's
  // chapter; nullopt when the chapter's palette has none.
  std::optional<glm::vec4> colour(const std::string& role);
  // Gives every shape under the object the role's colour, where the palette has one.
  void tint(engine::SceneObject& object, const std::string& role);
  bool applied() const { return applied_; }

 private:
  bool ready();
  // The theme's ten colours, from the theme component when the launch made one.
  const std::array<glm::vec4, 10>& theme();
  void paint(engine::SceneObject* object, const std::string& role);

  bool applied_ = false;
  bool loaded_ = false;
  int level_ = 0;
  Chapters chapters_;
  bool themeRead_ = false;
  std::array<glm::vec4, 10> theme_{};
};

}  // namespace game
