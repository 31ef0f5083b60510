/*
 * Brings the game to its menu, presses the version label through its own handler, and reads the
 * results back from the store, the alert on screen, the journal and the label's counter. The
 * fixture finds the label after the launch, so a test starts with the menu showing. One test walks
 * the tap count through the reset and past it; the other checks the version texts.
 */
#include <gtest/gtest.h>

#include "boot/PWVersion.h"
#include "state/PWVersioning.h"
#include "support/LaunchFixture.h"

namespace {

class VersionLabel : public testsupport::LaunchFixture {
 protected:
  void SetUp() override {
    launchAndComeBackToTheMenu();
    label = named("PWVersion")->getComponent<game::PWVersion>();
  }
  // All the presses land before the single frame that follows, so the count does not depend on
  // frames passing between taps.
  void tap(int times) {
    for (int i = 0; i < times; ++i) label->LabelPressed();
    frame();
  }
  // Settings and scores get values other than those the reset writes, so a key it missed would
  // show. The tutorial and the two video counters are stored to prove that they survive.
  void storeProgress() {
    store->setText("sound", "off");
    store->setText("email", "on");
    store->setText("push", "on");
    store->setText("vibration", "off");
    store->setText("ads", "off");
    store->setText("analytics", "off");
    store->setText("language", "greek");
    store->setInt("score", 17);
    store->setText("lastscore", "17");
    store->setText("lastlevelresult", "pass");
    store->setText("tutorialVideo", "played");
    store->setInt("passVidCounter", 3);
    store->setInt("failVidCounter", 2);
  }
  // Gives an empty text when no alert is in the scene, which is how the test sees that ten taps
  // raised none.
  std::string alertText() {
    auto alert = tagged("PWAlertViewCanvas");
    return alert ? named("Message", alert.get())->getComponent<engine::TextLabel>()->text : "";
  }
  game::PWVersion* label = nullptr;
};

}  // namespace

TEST_F(VersionLabel, TenTapsChangeNothingTheEleventhResetsAndTheTwelfthCountsAgain) {
  storeProgress();
  // The whole store is compared as JSON, so a write to a key the test does not name would show as
  // well.
  const auto before = store->toJson();
  tap(10);
  EXPECT_EQ(store->toJson(), before);
  EXPECT_EQ(alertText(), "");
  EXPECT_EQ(label->tapCount, 10);

  // Emptied so that entry 0 below is the first thing the eleventh tap caused.
  journal->clear();
  tap(1);
  EXPECT_EQ(label->tapCount, 0);
  EXPECT_EQ(alertText(), "prefs reset");
  EXPECT_EQ((*journal)[0], testsupport::kClick);
  struct Key {
    const char* key;
    const char* text;
  };
  for (const Key& k : std::vector<Key>{{"sound", "on"},
                                       {"email", "off"},
                                       {"push", "off"},
                                       {"vibration", "on"},
                                       {"ads", "on"},
                                       {"analytics", "on"},
                                       {"language", "english"},
                                       {"lastscore", ""},
                                       {"lastlevelresult", ""},
                                       {"tutorialVideo", "played"}}) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(store->getText(k.key), k.text);
  }
  EXPECT_EQ(store->getInt("score"), 1);
  EXPECT_EQ(store->getInt("passVidCounter"), 3) << "the video counters are not touched";
  EXPECT_EQ(store->getInt("failVidCounter"), 2);

  // The reset put the count back to 0, so this tap makes it 1 and the other ten have to follow
  // before another reset.
  tap(1);
  EXPECT_EQ(label->tapCount, 1);
}

TEST_F(VersionLabel, ShowsTheVersionBuiltFromTheBuildAndReadsTheTemplatesFromTheDocument) {
  auto* versioning = component<game::PWVersioning>();
  EXPECT_EQ(versioning->gameV, "v1.0.0");
  EXPECT_EQ(versioning->returnVersion(), "v1.0.0");
  EXPECT_EQ(versioning->coreV, "c: v1.0.0");
  EXPECT_EQ(named("PWVersion")->getComponent<engine::TextLabel>()->text, "v1.0.0");
}
