// Sounds played through SDL_mixer on the dummy audio driver.
#include <gtest/gtest.h>

#include "desktop/SdlAudio.h"
#include "desktop/SdlSystems.h"

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl) << error;
    audio = desktop::SdlAudio::open(WOBBLET_RESOURCES_BUILD, error);
    ASSERT_TRUE(audio) << error;
  }
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::shared_ptr<desktop::SdlAudio> audio;
};

TEST_F(SdlAudioTest, TheGamesFiveSoundsLoadWithTheirLengths) {
  struct Case {
    const char* path;
    float shortest, longest;
  };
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
