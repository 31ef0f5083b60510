/*
 * Checks sound and vibration through a whole game session whose audio and haptics are recorders,
 * so a test reads back what was played as text events or haptic kinds. The fixture builds the
 * session on an in-memory store and takes both managers from its services object. Tests flip the
 * switches in that store while the session is alive, and step frames by hand for patterns that
 * take time. The pulse table test needs no session and compares the patterns directly.
 */
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "engine/store/Store.h"
#include "feedback/PWAudioManager.h"
#include "feedback/PWVibrationManager.h"

namespace {

class Feedback : public ::testing::Test {
 protected:
  // The store and the recorders have member initialisers, so they exist before this body hands
  // them to the session. Events recorded while the session is built are dropped at the end, which
  // leaves a test with only its own.
  Feedback() {
    game::SessionOptions o;
    o.store = store;
    o.audio = audio;
    o.haptics = haptics;
    session = std::make_unique<game::GameSession>(o);
    session->engine().log().capture = &logLines;
    sound = session->servicesObject().getComponent<game::PWAudioManager>();
    vibration = session->servicesObject().getComponent<game::PWVibrationManager>();
    audio->events.clear();
  }
  // Runs whole frames of 1/60 s, so seconds(2.f) gives a timed pattern about 120 frames to play
  // in.
  void seconds(float s) {
    for (float t = 0; t < s; t += 1.f / 60.f) session->frame(1.f / 60.f);
  }
  std::shared_ptr<engine::Store> store = engine::Store::inMemory();
  std::shared_ptr<platform::RecordingAudio> audio = std::make_shared<platform::RecordingAudio>();
  std::shared_ptr<platform::RecordingHaptics> haptics = std::make_shared<platform::RecordingHaptics>();
  std::unique_ptr<game::GameSession> session;
  std::vector<std::string> logLines;
  game::PWAudioManager* sound = nullptr;
  game::PWVibrationManager* vibration = nullptr;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Feedback, EffectsShareOnePlayerAndTheMusicLoopsOnTheOther) {
  sound->PlayBackgroundMusic();
  sound->PlayGameSound();
  sound->PlayPassSound();  // cuts the tap sound off; the music plays on
  sound->PlayBackgroundMusic();  // starts the music again from the beginning
  // Effects go to player1 and music to player2. The second effect replaces the first with no stop
  // event, while restarting the music records a stop on player2 before the new play.
  EXPECT_EQ(audio->events, (Events{"player2 play Audio/PWCore/PWBackgroundMusic loop", "player1 play Audio/PWCore/PWGameSound",
                                    "player1 play Audio/PWCore/PWPassSound", "player2 stop",
                                    "player2 play Audio/PWCore/PWBackgroundMusic loop"}));
  EXPECT_TRUE(sound->audioSourceB->isPlaying());
}

TEST_F(Feedback, TheSoundSwitchDecidesAndAMissingSwitchTurnsOn) {
  struct Case {
    const char* stored;  // nullptr: never written
    bool plays;
    const char* after;
  };
  for (const Case& c : std::vector<Case>{{nullptr, true, "on"}, {"on", true, "on"}, {"off", false, "off"}, {"On", false, "On"}}) {
    SCOPED_TRACE(c.stored ? c.stored : "missing");
    store->setText("sound", c.stored ? c.stored : "");
    audio->events.clear();
    sound->PlayButtonClickForwardSound();
    sound->StopBackgroundMusic();
    // With the switch off, neither the click nor the music stop may leave an event. With it on,
    // one event from either call is enough.
    EXPECT_EQ(!audio->events.empty(), c.plays);
    EXPECT_EQ(store->getText("sound"), c.after);
  }
}

TEST_F(Feedback, AMissingClipIsLoggedOnEveryPlayWhateverTheDebugFlag) {
  audio->available = {"Audio/PWCore/PWForwardSound"};
  // Setup runs again after the list of available clips has shrunk to one. Both records are cleared
  // after it, so the two log lines counted below come from the two fail sounds.
  sound->Setup();
  audio->events.clear();
  logLines.clear();
  sound->PlayFailSound();
  sound->PlayFailSound();
  sound->PlayButtonClickForwardSound();
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "PWAudioManager - null clip"), 2);
  EXPECT_EQ(audio->events, (Events{"player3 play Audio/PWCore/PWForwardSound"}));
}

TEST_F(Feedback, TheTimedPatternsGiveTheirPulsesAndStopWhenSwitchedOff) {
  store->setText("vibration", "on");
  auto& host = session->engine().createObject("Host").addComponent<game::PWVibrationManager>();
  // The routine comes from the session's manager but runs on a separate host object, as it does
  // when another component starts it.
  host.startRoutine(vibration->SuccessVibrate());
  seconds(2.f);
  EXPECT_EQ(haptics->played, std::vector<platform::HapticKind>(30, platform::HapticKind::Heavy));
  haptics->played.clear();
  host.startRoutine(vibration->FailVibrate());
  seconds(1.f);
  EXPECT_EQ(haptics->played, std::vector<platform::HapticKind>(8, platform::HapticKind::Medium));
  haptics->played.clear();
  host.startRoutine(vibration->SuccessVibrate());
  seconds(0.5f);
  store->setText("vibration", "off");
  const size_t before = haptics->played.size();
  seconds(2.f);
  // The switch must go off in mid-pattern: with 0 or all 30 pulses already played, the silence
  // checked below would prove nothing.
  EXPECT_GT(before, 0u);
  EXPECT_LT(before, 30u);
  EXPECT_EQ(haptics->played.size(), before) << "the rest of the pattern is silent";
}

TEST_F(Feedback, NothingVibratesUnlessTheSwitchIsExactlyOn) {
  for (const char* stored : {"", "off", "ON"}) {
    store->setText("vibration", stored);
    vibration->LightVibrate();
    vibration->HeavyVibrate();
    vibration->WarningVibrate();
  }
  EXPECT_TRUE(haptics->played.empty());
  store->setText("vibration", "on");
  vibration->FailureVibrate();
  EXPECT_EQ(haptics->played, std::vector<platform::HapticKind>{platform::HapticKind::Heavy});
}

TEST(HapticPatterns, FollowTheAndroidLengthsAndStrengths) {
  using platform::HapticKind;
  using Pulses = std::vector<platform::HapticPulse>;
  auto same = [](const Pulses& a, const Pulses& b) {
    // Given both ends, std::equal also compares lengths, so a missing or extra pulse fails too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](auto& x, auto& y) { return x.milliseconds == y.milliseconds && x.strength == y.strength; });
  };
  EXPECT_TRUE(same(platform::hapticPattern(HapticKind::Light), Pulses{{20, 40}}));
  EXPECT_TRUE(same(platform::hapticPattern(HapticKind::Selection), Pulses{{20, 40}}));
  EXPECT_TRUE(same(platform::hapticPattern(HapticKind::Medium), Pulses{{40, 120}}));
  EXPECT_TRUE(same(platform::hapticPattern(HapticKind::Heavy), Pulses{{80, 255}}));
  // Each pair is milliseconds, then strength. The middle pulse has strength 0, so it is a 20 ms
  // pause between the heavy pulse and the medium one.
  EXPECT_TRUE(same(platform::hapticPattern(HapticKind::Warning), Pulses{{80, 255}, {20, 0}, {40, 120}}));
}
