/*
 * Polls the platform's reachability service and keeps the answer in public fields that the
 * page-opening methods read. Those methods never ask the service themselves, so their answer is as
 * old as the last check. Offline, they show an alert instead of the page.
 */
#include "views/PWConnectivity.h"

#include "engine/data/Registry.h"

#include "state/PWPreferences.h"
#include "engine/Engine.h"
#include "platform/Reachability.h"
#include "views/PWAlertView.h"
#include "views/PWWebView.h"
#include "views/PressFeedback.h"

namespace game {

void PWConnectivity::describe(engine::TypeBuilder<PWConnectivity>& t) {
  t.field("SHOWING_INTERNET_VIEW", &PWConnectivity::SHOWING_INTERNET_VIEW)
      .field("DISPLAY_USER_WARNING", &PWConnectivity::DISPLAY_USER_WARNING)
      .field("INTERNET_CONNECTED", &PWConnectivity::INTERNET_CONNECTED)
      .field("INTERNET_CONNECTION_TYPE", &PWConnectivity::INTERNET_CONNECTION_TYPE)
      .field("timer", &PWConnectivity::timer)
      .field("activateSleepTime", &PWConnectivity::activateSleepTime)
      .field("DEBUG_MODE", &PWConnectivity::DEBUG_MODE)
      .method("CheckReachability", &PWConnectivity::CheckReachability);
}

void PWConnectivity::start() {
  copyDebugFlag();
  CheckReachability();
}

void PWConnectivity::update() {
  timer += time().deltaTime;
  // With the default 20 seconds and frames of 0.5, the fortieth frame reaches exactly 20 and still
  // returns; the next one, at 20.5, checks and starts again from zero.
  if (timer <= activateSleepTime) return;
  timer = 0.f;
  CheckReachability();
}

void PWConnectivity::CheckReachability() {
  auto* service = services().get<platform::Reachability>();
  // No registered service counts as offline.
  const platform::NetworkReach reach = service ? service->reachability() : platform::NetworkReach::NotReachable;
  if (reach == platform::NetworkReach::NotReachable) {
    offline();
    return;
  }
  trace("Internet connected");
  INTERNET_CONNECTED = true;
  if (reach == platform::NetworkReach::ViaCarrier) {
    trace("Internet connected via carrier network");
    INTERNET_CONNECTION_TYPE = kCarrier;
  } else {
    trace("Internet connected via local wifi");
    INTERNET_CONNECTION_TYPE = kLocalNetwork;
  }
}

void PWConnectivity::offline() {
  trace("No internet connection");
  // The connection type keeps its last value here, so it means something only while
  // INTERNET_CONNECTED is true.
  INTERNET_CONNECTED = false;
  // Once per run, even when the app goes offline again later.
  if (!SHOWING_INTERNET_VIEW && DISPLAY_USER_WARNING) PWAlertView::Show(object(), "no internet");
  // Set even when the warning is switched off, so switching it on after the first offline check
  // brings no alert.
  SHOWING_INTERNET_VIEW = true;
}

void PWConnectivity::ShowWeb(const std::string& URLS) {
  // The state comes from the component that find returns, which need not be this one; finding none
  // counts as offline.
  auto connectivity = find<PWConnectivity>();
  if (!connectivity || !connectivity->INTERNET_CONNECTED) {
    PWAlertView::Show(object(), "no internet");
    return;
  }
  PWWebView::ShowPage(*this, URLS, "SHOP");
}

void PWConnectivity::OpenPageWhenOnline(engine::Component& caller, const std::string& title,
                                        const std::string& address) {
  // Feedback comes before the connection test, so the press is answered even when only the alert
  // follows.
  PressFeedback::ClickAndVibrate(caller);
  auto connectivity = caller.find<PWConnectivity>();
  if (!connectivity || !connectivity->IsConnected()) {
    PWAlertView::Show(caller.object(), "no internet");
    return;
  }
  PWWebView::ShowPage(caller, address, title);
}

}  // namespace game
