/*
 * Checks the settings view through its buttons: what each press stores, which sounds, vibrations
 * and events land in the journal, and where the knobs end up. Stored switches and knobs are
 * separate state: a press changes both, while a reset or a direct write to the store leaves the
 * knob alone until the view opens again. Many tests therefore write the store first and open the
 * view afterwards. The journal is cleared just before the step under test, so that it holds that
 * step's feedback and nothing earlier.
 */
#include <gtest/gtest.h>

#include "menu/PWSettingsMenu.h"
#include "menu/PWUIManager.h"
#include "menu/SettingsFixture.h"

namespace {

using settingstest::SettingsFixture;
using testsupport::Journal;
using testsupport::kClick;
using testsupport::kLight;

class Settings : public SettingsFixture {};

TEST_F(Settings, TheSettingsButtonOpensTheViewAndBackClosesIt) {
  // The lookup finds the view even while it is inactive, so a closed view is an object with
  // activeSelf() false, not a null pointer.
  ASSERT_FALSE(view()->activeSelf());
  openSettings();
  EXPECT_TRUE(view()->activeSelf());
  EXPECT_EQ(component<game::PWUIManager>()->currentState, "SettingsMenu");
  journal->clear();
  press("SettingsBack");
  EXPECT_FALSE(view()->activeSelf());
  EXPECT_EQ(component<game::PWUIManager>()->currentState, "MainMenu");
  EXPECT_EQ(*journal, (Journal{kClick, kLight}));
}

// What a press on each toggle stores and plays, from each stored value.
TEST_F(Settings, EachTogglePressStoresItsSwitchAndPlaysItsActions) {
  // One press: row is the object pressed, key the stored switch, before and after its values, and
  // played the exact journal in order.
  struct Case {
    const char* row;
    const char* key;
    const char* before;
    const char* after;
    Journal played;
  };
  // The journal depends on the switches at the moment of each step. Switching sound off gives no
  // click, switching it on gives one, and vibration does the same with kLight. A value that is
  // neither on nor off, such as "maybe", is left as it is and plays nothing.
  const std::string kSoundOn = "event app_sound_on", kVibOn = "event app_vibrate_on";
  const std::vector<Case> cases = {
      {"SoundRow", "sound", "on", "off", {kLight, "event app_sound_off"}},
      {"SoundRow", "sound", "off", "on", {kClick, kLight, kSoundOn}},
      {"SoundRow", "sound", "maybe", "maybe", {}},
      {"VibrationRow", "vibration", "on", "off", {kClick, "event app_vibrate_off"}},
      {"VibrationRow", "vibration", "off", "on", {"haptic plain", kClick, kLight, kVibOn}},
      {"PushRow", "push", "on", "off", {kClick, kLight}},
      {"PushRow", "push", "off", "on", {kClick, kLight}},
      {"EmailRow", "email", "on", "off", {kClick, kLight}},
      // The newsletter is only switched on by a subscription; a press opens the sign-up.
      {"EmailRow", "email", "off", "off", {kClick, kLight}},
  };
  openSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " from " + c.before);
    // Sound and vibration go back to on for each case, as they decide what is heard and felt. The
    // case's own value must be written last, or these two lines would overwrite it in the sound
    // and vibration rows.
    store->setText("sound", "on");
    store->setText("vibration", "on");
    store->setText(c.key, c.before);
    journal->clear();
    press(c.row);
    EXPECT_EQ(text(c.key), c.after);
    EXPECT_EQ(*journal, c.played);
  }
}

TEST_F(Settings, KnobsSlideToTheEndOfTheirBackgroundInAFifteenthOfASecondAndLandOnTop) {
  openSettings();
  for (const char* prefix : {"Sound", "Vibration", "Push"}) {
    SCOPED_TRACE(prefix);
    EXPECT_FLOAT_EQ(knobX(prefix), onTarget(prefix));
    press(std::string(prefix) + "Row");
    frames(4);  // 4 of the 9 frames of 0.15 s
    // On is the left end and off the right, so a sliding knob has a larger x than on and a smaller
    // one than off. The margin of one unit rules out a knob still resting at either end.
    EXPECT_GT(knobX(prefix), onTarget(prefix) + 1.f);
    EXPECT_LT(knobX(prefix), offTarget(prefix) - 1.f);
    // Ten frames in all, one more than the slide needs, so the knob must sit exactly at its end.
    frames(6);
    EXPECT_FLOAT_EQ(knobX(prefix), offTarget(prefix));
    auto* knob = named(std::string(prefix) + "Slider");
    EXPECT_EQ(drawIndex(*knob), knob->parent()->children().size() - 1) << "the knob is drawn over its track";
    // A difference of 2 leaves room for exactly one sibling, the icon, between the off track and
    // the knob.
    EXPECT_EQ(drawIndex(*named(std::string(prefix) + "ToggleOff")) + 2, drawIndex(*knob)) << "off track, icon, knob";
  }
}

TEST_F(Settings, OpeningTheViewPutsEveryKnobWhereItsStoredSwitchSaysWithoutAnimation) {
  for (const char* value : {"off", "on"}) {
    SCOPED_TRACE(value);
    for (const char* key : {"sound", "vibration", "push", "email"}) store->setText(key, value);
    // Cleared after the store is written and before the view opens, so the journal holds the
    // button's feedback and then whatever the opening itself plays.
    journal->clear();
    openSettings();
    for (const char* prefix : {"Sound", "Vibration", "Push", "Email"})
      EXPECT_FLOAT_EQ(knobX(prefix), value == std::string("on") ? onTarget(prefix) : offTarget(prefix)) << prefix;
    // After the settings button's own feedback, sound off is reported once when the view
    // opens (its vibration is off too); nothing else is played.
    const Journal expected = value == std::string("off") ? Journal{"event app_flow_settings", "event app_sound_off"}
                                                         : Journal{kClick, kLight, "event app_flow_settings"};
    EXPECT_EQ(*journal, expected);
    // The view has to close before the next value is tried, because the knobs are placed on
    // opening. Without this the second pass would not test an opening.
    press("SettingsBack");
    frame();
  }
}

TEST_F(Settings, SoundOffFeltOnOpeningWhileVibrationIsOn) {
  store->setText("sound", "off");
  store->setText("vibration", "on");
  journal->clear();
  openSettings();
  // Sound is off, so kClick is missing throughout. The first kLight belongs to the settings
  // button, the second comes with the report that sound is off.
  EXPECT_EQ(*journal, (Journal{kLight, "event app_flow_settings", kLight, "event app_sound_off"}));
  EXPECT_EQ(text("sound"), "off");
}

TEST_F(Settings, AKnobLeftMidSlideByClosingTheViewStaysThereUntilTheViewOpensAgain) {
  openSettings();
  press("SoundRow");
  frames(3);
  const float midway = knobX("Sound");
  press("SettingsBack");
  // Ten frames would be enough to finish the whole slide, so an unchanged x shows that the slide
  // stopped with the view.
  frames(10);
  EXPECT_FLOAT_EQ(knobX("Sound"), midway);
  openSettings();
  // The press had already stored off, so the reopened view puts the knob at the off end, not at
  // the point where it stopped.
  EXPECT_FLOAT_EQ(knobX("Sound"), offTarget("Sound"));
}

TEST_F(Settings, TheNewsletterKnobGoesOnWhenASubscriptionSucceedsAndStoresNothing) {
  openSettings();
  store->setText("email", "off");
  menu()->emailTogglePressed(true, true, true);
  // Read without a frame in between, so the knob must have jumped to its end and not begun a
  // slide.
  EXPECT_FLOAT_EQ(knobX("Email"), offTarget("Email"));
  journal->clear();
  menu()->TurnEmailOn();
  EXPECT_FLOAT_EQ(knobX("Email"), onTarget("Email"));
  // TurnEmailOn() moves the knob alone: the stored switch stays off and the journal stays empty.
  EXPECT_EQ(text("email"), "off");
  EXPECT_TRUE(journal->empty());
}

TEST_F(Settings, TheLanguageButtonStepsThroughElevenLanguagesAndKeepsAnUnknownOne) {
  const std::vector<std::string> cycle = {"english", "japanese", "russian", "german",  "chinese",  "spanish",
                                          "italian", "greek",    "hindi",   "french",  "portugese"};
  openSettings();
  store->setText("language", "english");
  // Runs to 11 inclusive: press 11 expects cycle[11 % 11], which is english again, so the wrap
  // from the last language to the first is covered.
  for (size_t i = 1; i <= cycle.size(); ++i) {
    press("LanguageButton");
    EXPECT_EQ(text("language"), cycle[i % cycle.size()]);
  }
  store->setText("language", "klingon");
  press("LanguageButton");
  EXPECT_EQ(text("language"), "klingon");
  // With sound off the button neither clicks nor vibrates.
  store->setText("sound", "off");
  journal->clear();
  press("LanguageButton");
  EXPECT_TRUE(journal->empty());
}

TEST_F(Settings, ResetStoresAFirstLaunchsProgressAndSaysSo) {
  // Seeded with values that differ from those expected after the reset, so each check on them
  // proves a write. The exception is egg_counter, which must come through at 300.
  store->setInt("score", 23);
  store->setInt("replayScore", 7);
  store->setText("sound", "off");
  store->setText("vibration", "off");
  store->setText("language", "greek");
  store->setText("tutorialVideo", "played");
  store->setInt("passVidCounter", 4);
  store->setInt("failVidCounter", 5);
  store->setText("lastlevelresult", "pass");
  store->setInt("egg_counter", 300);
  openSettings();
  // The view opened with sound stored as off, so the knob stands at the off end. It must still be
  // there after the reset has stored on.
  const float soundKnob = knobX("Sound");
  press("ResetButton");
  EXPECT_EQ(alertText(), "reset confirmed");
  EXPECT_EQ(store->getInt("score"), 1);
  EXPECT_EQ(store->getInt("replayScore"), 0);
  EXPECT_EQ(text("sound"), "on");
  EXPECT_EQ(text("vibration"), "on");
  EXPECT_EQ(text("language"), "english");
  EXPECT_EQ(text("tutorialVideo"), "toplay");
  EXPECT_EQ(store->getInt("passVidCounter"), 1);
  EXPECT_EQ(store->getInt("failVidCounter"), 1);
  EXPECT_EQ(text("lastscore"), "");
  EXPECT_EQ(text("lastlevelresult"), "");
  EXPECT_EQ(store->getInt("egg_counter"), 300) << "what a reset keeps";
  EXPECT_FLOAT_EQ(knobX("Sound"), soundKnob) << "the knobs follow when the view next opens";
}

TEST_F(Settings, TokensAndTheWebPagesAnswerFromTheView) {
  openSettings();
  journal->clear();
  press("TokensButton");
  EXPECT_EQ(*journal, (Journal{"event app_tokens", kClick, kLight, kLight}));
  EXPECT_EQ(alertText(), "no tokens available");
  // Four presses give three pages over the game and one address handed to the system: support goes
  // to browser->opened as a mail link, not to browser->pages.
  for (const char* b : {"PrivacyButton", "TermsButton", "CreditsButton", "SupportButton"}) press(b);
  ASSERT_EQ(browser->pages.size(), 3u);
  EXPECT_EQ(browser->pages[0].options.title, "PRIVACY");
  EXPECT_EQ(browser->pages[2].options.title, "CREDITS");
  ASSERT_EQ(browser->opened.size(), 1u);
  EXPECT_EQ(browser->opened[0].rfind("mailto:", 0), 0u);
}

TEST_F(Settings, AToggleWithoutItsBackgroundsSaysWhichOne) {
  openSettings();
  // Emptied after the view has opened, so only the press meets the missing backgrounds. Each one
  // gets its own log line, and the stored switch still changes from on to off.
  menu()->soundToggleOn = {};
  menu()->soundToggleOff = {};
  menu()->soundTogglePressed(true, true, true);
  EXPECT_TRUE(logged("PWSettingsMenu - soundToggleOn null"));
  EXPECT_TRUE(logged("PWSettingsMenu - soundToggleOff null"));
  EXPECT_EQ(text("sound"), "off") << "the switch itself still takes the player's choice";
}

}  // namespace
