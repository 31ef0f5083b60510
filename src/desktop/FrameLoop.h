#pragma once
#include <SDL.h>

#include <functional>
#include <ostream>

#include "session/GameSession.h"
#include "desktop/CommandLine.h"

namespace desktop {

class Window;
class ControllerHaptics;
class FrameDrawer;

// Plays in the window until it is closed or Escape is pressed: events to input, a frame of
// real elapsed time, the picture presented, rumble pulses sent.
// Nanoseconds since 1970 by the wall clock: comparable with a time taken before the process.
long long wallClockNanoseconds();

// Draws the engine's frame on the window's picture as the game's loop does: a picture that
// no longer holds the last frame is painted whole, and `beforePainting` (the window's own
// wait for the display, or something that calls it) runs before the first pixel is painted.
// Returns the picture drawn on; null while the window has none.
SDL_Surface* drawOnWindow(Window& window, FrameDrawer& drawer, const engine::Engine& engine,
                          const std::function<void()>& beforePainting);

int runWindow(game::GameSession& session, Window& window, ControllerHaptics* haptics, const Options& options,
              std::ostream& log);

}  // namespace desktop
