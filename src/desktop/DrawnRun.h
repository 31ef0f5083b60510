#pragma once
#include <ostream>

#include "session/GameSession.h"
#include "desktop/CommandLine.h"

namespace desktop {

// Plays the stored or given level without a window, drawing every frame off-screen at the
// options' size and writing every Kth one as DIR/frame-NNNNN.png. Taps come at the given
// seconds after the round starts, as in the headless round.
int runDrawnHeadless(game::GameSession& session, const Options& options, std::ostream& out);

}  // namespace desktop
