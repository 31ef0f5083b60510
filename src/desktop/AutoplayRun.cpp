#include "desktop/AutoplayRun.h"

#include "desktop/GameStart.h"

#include <cstdio>

#include "engine/store/Store.h"
#include "flow/PWGameManager.h"
#include "flow/PWLevelManager.h"
#include "round/BitHelper.h"
#include "autoplay/AutoPlayer.h"
#include "state/StoredKeys.h"

namespace desktop {

namespace {

std::string tapList(const std::vector<float>& taps) {
  std::string text;
  char one[16];
  for (float t : taps) {
    std::snprintf(one, sizeof one, "%s%.2f", text.empty() ? "" : ", ", static_cast<double>(t));
    text += one;
  }
  return text.empty() ? "none" : text;
}

void reportOutcome(const game::PWGameManager& gm, const autoplay::AutoPlayer& player, engine::Store& store, std::ostream& out) {
  out << "  taps: " << tapList(player.tapsThisRound()) << "\n"
      << "  " << (gm.LevelPassed ? "pass" : "fail") << "\n"
      << "  stored: level " << store.getInt(game::stored::Score) << ", replaying " << store.getInt(game::stored::ReplayScore) << ", fails in a row "
      << store.getInt(game::stored::FailCounter) << ", bits sent " << store.getInt(game::stored::EggCounter) << "\n";
}

}  // namespace

int playAutoplayRounds(game::GameSession& session, const Options& options, std::ostream& out) {
  engine::Engine& engine = session.engine();
  autoplay::AutoPlayer player(autoplay::loadSolutions(engine.resources().root() / "Levels/solutions.json"));
  if (!startGame(session, options)) {
    out << "the game scene cannot be loaded\n";
    return 1;
  }
  const float dt = 1.f / options.fps;
  engine::Ref<game::PWGameManager> gm;
  bool reported = false;
  int finished = 0;
  // A round of the longest level is well under a minute of game time.
  for (long frame = 0; frame < static_cast<long>(options.fps * 120.f) * (options.rounds ? options.rounds : 60); ++frame) {
    player.beforeFrame(engine);
    engine.frame(dt);
    // A round begins with the first frame of a freshly loaded game scene.
    auto current = engine.find<game::PWGameManager>();
    if (!current || !current->hasStarted()) continue;
    if (!current.sameTarget(gm)) {
      if (options.rounds && finished >= options.rounds) return 0;
      gm = current;
      reported = false;
      auto levels = engine.find<game::PWLevelManager>();
      out << "level " << (levels ? levels->CurrentL : 0) << "\n";
      if (!engine.find<game::BitHelper>()) {
        out << "  no round to play\n";
        return 1;
      }
    }
    if (gm->GameOver && !reported && gm->endDelay() >= 0.f) {
      reportOutcome(*gm, player, engine.store(), out);
      reported = true;
      ++finished;
    }
    if (gm->EndScreen && reported) {
      // The round is over and no new one was loaded: every level has been passed.
      engine.frame(dt);
      if (engine.find<game::PWGameManager>().sameTarget(gm)) {
        out << "every level is passed: more levels are on the way!\n";
        return 0;
      }
    }
  }
  return 0;
}

}  // namespace desktop
