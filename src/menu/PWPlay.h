#pragma once
#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// The menu's Play: the next round, or the alert that more levels are on the way once every
// level has been passed.
class PWPlay : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWPlay>& t);
  void start() override;

  void PlayButtonPressed();

  static constexpr const char* kAllPassedMessage =
      "more levels are on the way!\n\nplease share Wobblet with your friends and family! :)";

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
};

}  // namespace game
