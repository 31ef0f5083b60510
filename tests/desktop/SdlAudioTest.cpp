// Sounds played through SDL_mixer on the dummy audio driver.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <set>
#include <thread>
#include <tuple>

#include "DrawFixture.h"
#include "desktop/SdlAudio.h"
#include "desktop/SdlSystems.h"
#include "flow/PWGameManager.h"
#include "support/TempResources.h"

// Loads clips and drives players through SdlAudio, first on a device opened before the test goes
// on, then on one that opens in the background. SDL is acquired before the audio is opened, and a
// player is given its clip before it is told to play. A hook passed to the background opening
// holds it back, so tests can look at the time before the device is ready; waitUntilSettled then
// tells how the opening ended. The last fixture names a driver that does not exist and plays a
// round without sound.
class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl) << error;
    audio = desktop::SdlAudio::open(WOBBLET_RESOURCES_BUILD, error);
    ASSERT_TRUE(audio) << error;
  }
  // Members are destroyed in reverse order, so the fixture lets go of the audio before SDL; keep
  // `sdl` declared first.
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::shared_ptr<desktop::SdlAudio> audio;
};

TEST_F(SdlAudioTest, TheGamesFiveSoundsLoadWithTheirLengths) {
  struct Case {
    const char* path;
    float shortest, longest;
  };
  // Both bounds are exclusive and in seconds: the forward sound must last more than 0.01 and less
  // than 0.3.
  for (const Case& c : {Case{"Audio/PWCore/PWForwardSound", 0.01f, 0.3f}, Case{"Audio/PWCore/PWGameSound", 0.03f, 0.4f},
                        Case{"Audio/PWCore/PWFailSound", 0.3f, 2.f}, Case{"Audio/PWCore/PWPassSound", 0.3f, 2.f},
                        Case{"Audio/PWCore/PWBackgroundMusic", 2.f, 12.f}}) {
    SCOPED_TRACE(c.path);
    auto clip = audio->loadClip(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->path, c.path);
    EXPECT_GT(clip->seconds, c.shortest);
    EXPECT_LT(clip->seconds, c.longest);
  }
  EXPECT_FALSE(audio->loadClip("Audio/PWCore/NoSuchSound"));
  EXPECT_FALSE(audio->loadClip("../Audio/PWCore/PWGameSound"));
}

TEST_F(SdlAudioTest, EffectsCutEachOtherOffWhileTheMusicLoopsOnItsOwnPlayer) {
  auto effects = audio->createPlayer();
  auto music = audio->createPlayer();
  music->setLoop(true);
  music->setClip(audio->loadClip("Audio/PWCore/PWBackgroundMusic"));
  music->play();
  effects->setClip(audio->loadClip("Audio/PWCore/PWFailSound"));
  effects->play();
  EXPECT_TRUE(effects->isPlaying());
  // The fail sound lasts over 0.3 seconds, so this replaces a sound still in progress, on the same
  // player.
  effects->setClip(audio->loadClip("Audio/PWCore/PWGameSound"));
  effects->play();
  EXPECT_TRUE(effects->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  effects->stop();
  EXPECT_FALSE(effects->isPlaying());
  EXPECT_TRUE(music->isPlaying());
  music->stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(SdlAudioTest, APlayerWithoutAClipPlaysNothing) {
  auto player = audio->createPlayer();
  player->play();
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SdlAudioTest, LengthsAreKnownAtOnceAndMissingOrBrokenFilesGiveNoClip) {
  testsupport::TempDir folder;
  std::filesystem::create_directories(folder.path() / "Audio");
  // Starts with the RIFF and WAVE marks but has no format or data chunk after them. The temporary
  // stream closes at the end of the statement, so the file is complete before the audio looks for
  // it.
  std::ofstream(folder.path() / "Audio/Broken.wav") << "RIFF....WAVEjunk";
  std::filesystem::copy_file(std::filesystem::path(WOBBLET_RESOURCES_BUILD) / "Audio/PWCore/PWFailSound.wav",
                             folder.path() / "Audio/Fail.wav");
  // Keeps the opening busy for 50 milliseconds so that the loads below do not find a finished
  // device; lengths have to be known without it.
  std::function<void()> holdBack = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
  auto opening = desktop::SdlAudio::openInBackground(folder.path(), {}, holdBack);
  auto fail = opening->loadClip("Audio/Fail");
  ASSERT_TRUE(fail);
  EXPECT_NEAR(fail->seconds, audio->loadClip("Audio/PWCore/PWFailSound")->seconds, 0.01f);
  EXPECT_FALSE(opening->loadClip("Audio/Broken"));
  EXPECT_FALSE(opening->loadClip("Audio/Missing"));
}

// The device opens on its own thread; until it is ready a sound is dropped, and it does not
// start later when the device comes up.
TEST(SdlAudioOpening, ASoundPlayedBeforeTheDeviceIsReadyIsDroppedNotPlayedLate) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The opening thread waits here until set_value is called. A shared future is used because the
  // lambda is stored as a std::function, which must be copyable, and a plain future is not.
  auto audio = desktop::SdlAudio::openInBackground(WOBBLET_RESOURCES_BUILD, {}, [released] { released.wait(); });
  auto music = audio->loadClip("Audio/PWCore/PWBackgroundMusic");
  ASSERT_TRUE(music);
  auto player = audio->createPlayer();
  player->setLoop(true);
  player->setClip(music);
  player->play();
  // These checks must come before the release, since the device may become ready at any moment
  // after it.
  EXPECT_FALSE(audio->ready());
  EXPECT_FALSE(player->isPlaying());
  release.set_value();
  std::string error;
  ASSERT_TRUE(audio->waitUntilSettled(error)) << error;
  EXPECT_FALSE(player->isPlaying()) << "the early sound was kept and played late";
  player->play();  // the clip asked for early was loaded with the device
  EXPECT_TRUE(player->isPlaying());
  player->stop();
}

// A machine without sound: the driver cannot open; everything still answers and plays nothing.
class NoSoundDevice : public DrawnRound {
 protected:
  void SetUp() override {
    DrawnRound::SetUp();
    // Set after the base fixture's own setup, so it acts on devices opened from here on. Override
    // priority makes it win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-sound-driver", SDL_HINT_OVERRIDE);
  }
  void TearDown() override {
    // The session goes first, then the audio, and only then is the hint cleared, so that later
    // tests in the process do not inherit the missing driver.
    session.reset();
    audio.reset();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
  }
};

TEST_F(NoSoundDevice, TheDeviceReportsWhyAndTheGameStillPlaysAndDrawsARound) {
  std::string reported;
  // The callback writes to `reported` from the opening thread, so the string is declared before
  // `sound` and read only after the reset below.
  auto sound = desktop::SdlAudio::openInBackground(WOBBLET_RESOURCES_BUILD, [&](const std::string& why) { reported = why; });
  std::string error;
  EXPECT_FALSE(sound->waitUntilSettled(error));
  EXPECT_FALSE(error.empty());
  sound.reset();  // joins the opening thread, so the report has been made
  sound = desktop::SdlAudio::openInBackground(WOBBLET_RESOURCES_BUILD);
  // Handed to the fixture before the level starts, so that the round is played with the failed
  // device.
  audio = sound;
  EXPECT_FALSE(reported.empty());
  EXPECT_FALSE(desktop::SdlAudio::open(WOBBLET_RESOURCES_BUILD, error));

  startLevel(1);
  playUntil(0.62, {0.5, 0.6});  // two bits touch: the game and fail sounds go nowhere
  auto gm = session->engine().find<game::PWGameManager>();
  for (int i = 0; i < 120 && gm && !gm->GameOver; ++i) session->frame(dt);
  ASSERT_TRUE(gm && gm->GameOver && !gm->LevelPassed);
  EXPECT_FALSE(sound->ready());
  std::set<std::tuple<int, int, int>> colours;
  // Samples every 16th pixel both ways. The set keeps each colour once, so a frame of a single
  // colour would count 1 against the more than 20 required.
  for (int y = 0; y < kHeight; y += 16)
    for (int x = 0; x < kWidth; x += 16) {
      const SDL_Color c = surface->pixel(x, y);
      colours.insert({c.r, c.g, c.b});
    }
  EXPECT_GT(colours.size(), 20u) << "the frame looks blank";
}
