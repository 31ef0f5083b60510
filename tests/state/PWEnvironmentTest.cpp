/*
 * Checks how the environment component names the platform, how it tells a tablet from a phone, and
 * that the editor keeps the haptics quiet. The component knows its platform only once it has
 * started, so startedEnvironment adds it and runs a frame before a test asks it anything. The
 * tablet rule is tested on its own as a static function, and then once more through a session's
 * screen options.
 */
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "state/PWEnvironment.h"
#include "engine/store/Store.h"
#include "feedback/PWVibrationManager.h"

namespace {

// The reference belongs to the session's services object and must not be used after the session
// has gone.
game::PWEnvironment& startedEnvironment(game::GameSession& session) {
  auto& environment = session.servicesObject().addComponent<game::PWEnvironment>();
  session.frame(1.f / 60.f);
  return environment;
}

game::SessionOptions on(platform::Platform kind) {
  game::SessionOptions o;
  o.platform = kind;
  return o;
}

}  // namespace

TEST(Environment, NamesThePlatformAndAnswersItsQuestions) {
  struct Case {
    platform::Platform kind;
    const char* name;
    bool editor, ios, android;
  };
  // A platform of kind Other has an empty name and answers no to every question.
  for (const Case& c : std::vector<Case>{{platform::Platform::Android, "Android", false, false, true},
                                         {platform::Platform::IOS, "iOS", false, true, false},
                                         {platform::Platform::Editor, "VantorEditor", true, false, false},
                                         {platform::Platform::Other, "", false, false, false}}) {
    SCOPED_TRACE(c.name);
    game::GameSession session(on(c.kind));
    auto& environment = startedEnvironment(session);
    EXPECT_EQ(environment.environment, c.name);
    EXPECT_EQ(environment.RunningInVantorEditor(), c.editor);
    EXPECT_EQ(environment.RunningIniOS(), c.ios);
    EXPECT_EQ(environment.RunningInAndroid(), c.android);
    EXPECT_FALSE(environment.RunningInWebGL());
    EXPECT_EQ(game::RunningInEditor(environment), c.editor);
  }
}

TEST(Environment, QueriesAnswerFalseUntilStart) {
  game::GameSession session(on(platform::Platform::Editor));
  // No frame has run yet, so even in the editor the answer is still false.
  auto& environment = session.servicesObject().addComponent<game::PWEnvironment>();
  EXPECT_FALSE(environment.RunningInVantorEditor());
  EXPECT_FALSE(game::RunningInEditor(environment));
}

TEST(Environment, ATabletIsAPhonePlatformScreenOfAtLeastEightHundredPixelsAndSixAndAHalfInches) {
  struct Case {
    int width, height;
    float dpi;
    platform::Platform kind;
    bool tablet;
  };
  using P = platform::Platform;
  // 1280 x 800 has a diagonal of about 1509 pixels: 7.55 inches at 200 dpi, but only 5.03 at 300.
  // The pixel limit applies to the longer side, whichever way the screen is held: 800 x 480 at 100
  // dpi passes with 9.33 inches, while 799 x 600 fails by one pixel in spite of almost 20 inches.
  // The last two rows repeat the first screen on platforms that are not phones.
  for (const Case& c : std::vector<Case>{{1280, 800, 200.f, P::Android, true},
                                         {1280, 800, 300.f, P::Android, false},
                                         {800, 1280, 200.f, P::IOS, true},
                                         {799, 600, 50.f, P::Android, false},
                                         {800, 480, 100.f, P::Android, true},
                                         {1280, 800, 200.f, P::Editor, false},
                                         {1280, 800, 200.f, P::Other, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi);
    EXPECT_EQ(game::PWEnvironment::isTabletScreen(c.width, c.height, c.dpi, c.kind), c.tablet);
  }
  EXPECT_NEAR(game::PWEnvironment::diagonalInches(1280, 800, 200.f), 7.55f, 0.01f);
  EXPECT_NEAR(game::PWEnvironment::diagonalInches(1280, 800, 300.f), 5.03f, 0.01f);
}

TEST(Environment, TheComponentMeasuresTheSessionsScreen) {
  game::SessionOptions o = on(platform::Platform::Android);
  o.screenWidth = 1280;
  o.screenHeight = 800;
  o.screenDpi = 200.f;
  game::GameSession session(o);
  auto& environment = startedEnvironment(session);
  EXPECT_NEAR(environment.returnDeviceDiagonalSizeInInches(), 7.55f, 0.01f);
  EXPECT_TRUE(environment.isTablet());
}

TEST(Environment, InTheEditorNothingVibrates) {
  auto haptics = std::make_shared<platform::RecordingHaptics>();
  for (platform::Platform kind : {platform::Platform::Android, platform::Platform::Editor}) {
    game::SessionOptions o = on(kind);
    o.haptics = haptics;
    game::GameSession session(o);
    startedEnvironment(session);
    // Vibration is switched on in the store, so the silence in the editor cannot come from the
    // player's setting.
    session.engine().store().setText("vibration", "on");
    // Both sessions share this recorder; clearing it leaves only what LightVibrate plays.
    haptics->played.clear();
    session.servicesObject().getComponent<game::PWVibrationManager>()->LightVibrate();
    EXPECT_EQ(haptics->played.size(), kind == platform::Platform::Editor ? 0u : 1u);
  }
}
