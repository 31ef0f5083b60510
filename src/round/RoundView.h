#pragma once
#include "engine/scene/Ref.h"

namespace engine {
class Engine;
}

namespace game {

class BitHelper;
class PWGameManager;
class PWLevelManager;

enum class RoundOutcome { Undecided, Passed, Failed };

// A read-only look at one round, for whatever plays or reports it from outside the game (a
// front end, a script, the auto-player, the solver): they learn the round's state here and
// never from the round's own classes. A view keeps to the round it was taken of; once that
// round's scene has gone it reads as over.
class RoundView {
 public:
  RoundView() = default;
  // The round of the scene now loaded; an empty view when there is none.
  static RoundView current(const engine::Engine& engine);

  // The game scene's manager is there and has started.
  bool inGameScene() const;
  // Its level's round controller is there, has started and has a queue: the round is being played.
  bool hasRound() const;
  // Both views look at the same round (two empty views do too).
  bool sameRound(const RoundView& other) const;

  int level() const;    // 0 without a level manager
  int queued() const;   // bits in the queue when the round began
  int sent() const;     // bits tapped onto their way to the ring
  int waiting() const { return queued() - sent(); }
  int arrived() const;  // bits that have reached the ring
  // Decided once two bits touch or the queue has stayed empty long enough.
  RoundOutcome outcome() const;
  // Seconds from the outcome to the round's end; negative while undecided.
  float endDelay() const;
  // The round has ended: its end came, or its scene has gone.
  bool over() const;

 private:
  engine::Ref<BitHelper> round_;
  engine::Ref<PWGameManager> manager_;
  engine::Ref<PWLevelManager> levels_;
};

}  // namespace game
