#pragma once
#include <SDL.h>

namespace clips {

// A fingertip that comes down on the screen just before a tap and lifts after it, with a
// ring that spreads from the touch: drawn over a finished picture of the game.
struct TapPointer {
  // secondsFromTap < 0: the finger is on its way down; > 0: pressed, then lifting.
  static void draw(SDL_Surface* picture, float x, float y, float secondsFromTap);
  static constexpr float kLead = 0.3f;
  static constexpr float kTail = 0.4f;
};

}  // namespace clips
