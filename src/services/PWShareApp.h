#pragma once
#include <string>

#include "engine/data/Describable.h"

namespace game {

class PWPreferences;

// Sharing the app with a text, a subject and a screenshot. This build has no share sheet
// yet: a share is refused with a log line, and nothing claims it went out.
class PWShareApp : public engine::Component {
 public:
  static void describe(engine::TypeBuilder<PWShareApp>& t);
  void start() override;

  void ShareThisApp();

  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;
  std::string shareText = "Wobblet.";
  std::string shareSubject = "Wobblet by Pellwick Studios";
};

}  // namespace game
