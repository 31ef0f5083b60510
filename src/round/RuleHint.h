#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "engine/routine/Routine.h"
#include "state/TracedComponent.h"

namespace game {

// The first time the player meets a chapter's new rule (bits already on the ring, a flip of
// direction, a change of speed), in the chapter's first level, a short hint over the round
// says what it is; a tap or the
// space key puts it away. It is stored as seen as soon as it shows, so it shows once. While
// it is up it holds the input as a dialog does, so the tap that closes it sends no bit; it
// touches no round value, so the round's timings are those of a round without it. Scripted
// runs put it away as they begin, as they do the tutorial. Rounds reached other than through
// the game's own scenes (a tool, a test) never show it.
class RuleHint : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<RuleHint>& t);
  void awake() override;
  void start() override;
  void update() override;

  // Puts the hint away; bound to the hint's backdrop.
  void Skip();
  // For a scripted run as it begins: the hint is settled now (shown, so stored as seen, when it
  // is due) and put away at once, as by a player who has read it, and it does not come back.
  void PutAway();

  engine::Ref<engine::SceneObject> view;
  engine::Ref<engine::SceneObject> title;
  engine::Ref<engine::SceneObject> text;

  static constexpr const char* kViewTag = "RuleHint";
  bool decided() const { return decided_; }
  bool showing() const;

 private:
  void decide();
  engine::Routine skipAtEndOfFrame();

  bool fromGame_ = false;
  bool decided_ = false;
  bool skipping_ = false;
};

}  // namespace game
