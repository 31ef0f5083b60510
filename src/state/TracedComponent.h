#pragma once
#include <exception>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class PWPreferences;

// A component with a debug switch of its own. DEBUG_MODE and pwP are public fields that
// templates set by name; each class still lists them in its describe, in its own order.
class TracedComponent : public engine::Component {
 public:
  bool DEBUG_MODE = false;
  engine::Ref<PWPreferences> pwP;

 protected:
  // What most components do at start: find the preferences into pwP and take the app-wide
  // debug flag from them; a scene without preferences keeps the component's own value.
  void copyDebugFlag();
  // "<Class> - <line>" in the log, only while the debug switch is on.
  void trace(const std::string& line) const;
  // An error the step survives: "<Class> - <prefix><what>" traced as above, and handed to
  // the crash reporter whatever the debug switch says, so no caught error goes unreported.
  void traceCaught(const std::exception& error, const std::string& prefix = "Exception: ") const;
};

}  // namespace game
