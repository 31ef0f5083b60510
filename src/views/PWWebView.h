#pragma once
#include <string>

#include "platform/Browser.h"

namespace engine {
class Component;
}

namespace game {

// Addresses leave the game only through the platform's browser, which opens http, https and
// mailto addresses and refuses anything else. When nothing opens (no browser on the machine,
// or an address it refuses) the player is told so in an alert on the caller's object, since a
// press that shows nothing looks like a press that missed.
class PWWebView {
 public:
  // The one look of every in-app page; only the title differs.
  static platform::PageOptions PageOptions(const std::string& title);
  // The page over the game; false when there is no browser or it refused the address.
  static bool ShowPage(engine::Component& caller, const std::string& address, const std::string& title);
  // The system browser, or the store, social or mail app that handles the address.
  static bool OpenAddress(engine::Component& caller, const std::string& address);
  // What the alert says when an address did not open.
  static std::string NotOpenedText(const std::string& address);
};

}  // namespace game
