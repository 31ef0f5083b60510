#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// Sharing the app with a text, a subject and a screenshot. This build has no share sheet
// yet: a share is refused with a log line, and nothing claims it went out.
class PWShareApp : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWShareApp>& t);
  void start() override;

  void ShareThisApp();

  std::string shareText = "Wobblet.";
  std::string shareSubject = "Wobblet by Pellwick Studios";
};

}  // namespace game
