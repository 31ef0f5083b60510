/*
 * Checks the services object's part in the app's life: the launch sets the platform log, focus and
 * quit clear the notifications, a second launch is turned down, and a launch scene without the
 * object makes the launch fail.
 */
#include <gtest/gtest.h>

#include "state/PWDDOL.h"
#include "support/LaunchFixture.h"

namespace {

class ServicesObject : public testsupport::LaunchFixture {};

}  // namespace

TEST_F(ServicesObject, TheLaunchSilencesThePlatformLogUnlessADeveloperAskedForIt) {
  for (bool developerLog : {false, true}) {
    auto o = options();
    o.log = developerLog;
    session = std::make_unique<game::GameSession>(o);
    // Switched on by hand first, so that a false afterwards can only come from the launch.
    session->engine().log().outputEnabled = true;
    ASSERT_TRUE(session->launch());
    EXPECT_EQ(session->engine().log().outputEnabled, developerLog);
  }
}

TEST_F(ServicesObject, FocusAndQuitClearNotificationsAndAMissingCentreIsLogged) {
  launch();
  auto* ddol = component<game::PWDDOL>();
  // Counted from here, since the launch may already have cancelled some. Losing focus adds
  // nothing; gaining it and quitting add one each.
  const int before = notifications->cancelled;
  ddol->onAppFocus(false);
  EXPECT_EQ(notifications->cancelled, before);
  ddol->onAppFocus(true);
  ddol->onAppQuit();
  EXPECT_EQ(notifications->cancelled, before + 2);

  // With the centre taken away, clearing must end in a log line and not in an exception that
  // reaches the caller.
  session->engine().services().provide<platform::Notifications>(nullptr);
  ddol->ClearNotifications();
  EXPECT_TRUE(logged("PWDDOL - Exception: no notification centre on this platform"));
}

TEST_F(ServicesObject, ALaunchComesFirstAndHappensOnce) {
  launch();
  EXPECT_FALSE(session->launch());
  EXPECT_EQ(scene(), "PWMenu");
}

TEST_F(ServicesObject, ALaunchSceneWithoutAServicesObjectIsRefused) {
  resources.write("Scenes/PWSplash.json", R"({"scene": "PWSplash", "objects": [{"name": "Empty"}]})");
  session = std::make_unique<game::GameSession>(options());
  session->engine().log().capture = &logLines;
  EXPECT_FALSE(session->launch());
  EXPECT_TRUE(logged("GameSession - the launch scene has no services object (no PWDDOL)"));
}
