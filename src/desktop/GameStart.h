#pragma once
#include "session/GameSession.h"
#include "desktop/CommandLine.h"
#include "round/RoundView.h"

namespace desktop {

// Normal play starts as the app does on a device: the launch scene, the menu, and the boot,
// which goes straight into a round. --level N skips all that and plays level N at once.
inline bool startGame(game::GameSession& session, const Options& options) {
  return options.level ? session.startRound(options.level) : session.launch();
}

// The first frame of a round has run: the level's round controller has started.
inline bool roundHasStarted(engine::Engine& engine) {
  return game::RoundView::current(engine).hasRound();
}

}  // namespace desktop
