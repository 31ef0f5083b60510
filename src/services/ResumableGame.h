#pragma once

namespace engine {
class Component;
}

namespace game {

// What the share and sign-up views need of the game scene's game manager, which sits above
// them: whether the round's end screen is reached, and resuming a paused game.
class ResumableGame {
 public:
  virtual bool endScreenReached() const = 0;
  virtual void resumeGame() = 0;

 protected:
  ~ResumableGame() = default;
};

// The game manager on the object tagged "GameHelper", or nullptr outside the game scene.
ResumableGame* resumableGame(const engine::Component& from);

}  // namespace game
