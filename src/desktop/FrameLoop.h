#pragma once
#include <ostream>

#include "session/GameSession.h"
#include "desktop/CommandLine.h"

namespace desktop {

class Window;
class ControllerHaptics;

// Plays in the window until it is closed or Escape is pressed: events to input, a frame of
// real elapsed time, the picture presented, rumble pulses sent.
// Nanoseconds since 1970 by the wall clock: comparable with a time taken before the process.
long long wallClockNanoseconds();

int runWindow(game::GameSession& session, Window& window, ControllerHaptics* haptics, const Options& options,
              std::ostream& log);

}  // namespace desktop
