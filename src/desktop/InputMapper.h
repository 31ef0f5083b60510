#pragma once
#include <SDL.h>

#include <functional>
#include <map>

#include "engine/input/Input.h"

namespace desktop {

// Turns SDL's mouse, finger and key events into the engine's touches and keys. The left
// mouse button is touch 0; fingers get ids from 1 on. Positions become pixels from the
// bottom-left corner of the drawing, whatever the window's point size or DPI.
class InputMapper {
 public:
  explicit InputMapper(engine::Input& input) : input_(input) {}

  // The drawing's size in pixels and the window's in points (they differ on high-DPI screens).
  void setScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
  // False when the event asks the game to quit (window closed, Escape).
  bool handle(const SDL_Event& event);

  glm::vec2 fromWindow(float x, float y) const;
  // Something drawn over the game (a full-screen ad) may take a press first: given pixels
  // from the top-left, true when it took it; the game then never sees that touch.
  std::function<bool(float x, float y)> overlay;
  glm::vec2 fromNormalized(float x, float y) const;

 private:
  int fingerId(SDL_FingerID finger, bool create);
  bool overlayTakes(glm::vec2 pixel) const {
    return overlay && overlay(pixel.x, static_cast<float>(pixelHeight_) - pixel.y);
  }
  // Editing keys and paste for a focused text field; false for any other key.
  bool editKey(const SDL_Keysym& key);

  engine::Input& input_;
  int pixelWidth_ = 1, pixelHeight_ = 1, windowWidth_ = 1, windowHeight_ = 1;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace desktop
