#pragma once
#include <string>

#include "engine/data/Describable.h"
#include "state/TracedComponent.h"

namespace game {

// Whether the internet is reachable, checked at start and then every activateSleepTime
// seconds; warns the player once per run when offline, and guards the in-app shop page.
class PWConnectivity : public TracedComponent {
 public:
  static void describe(engine::TypeBuilder<PWConnectivity>& t);
  void start() override;
  void update() override;

  void CheckReachability();
  bool IsConnected() const { return INTERNET_CONNECTED; }
  void ShowWeb(const std::string& URLS);
  // The web-page buttons: the click feedback, then the page when online, or the
  // "no internet" alert.
  static void OpenPageWhenOnline(engine::Component& caller, const std::string& title, const std::string& address);

  static constexpr int kCarrier = 1;
  static constexpr int kLocalNetwork = 2;

  bool SHOWING_INTERNET_VIEW = false;
  bool DISPLAY_USER_WARNING = false;
  bool INTERNET_CONNECTED = false;
  int32_t INTERNET_CONNECTION_TYPE = 0;
  float timer = 0.f;
  float activateSleepTime = 20.f;

 private:
  void offline();
};

}  // namespace game
