/*
 * Drives the scene loader through whole loads and checks the parts it works with: the video view,
 * the clip player, the fade-in and the progress bar. A test sets what the loader reads from the
 * store, calls Load and steps frames until the target scene is there, then looks at the store, the
 * banner counts and the log. Most tests use the fixture's recording video; the last three put the
 * real decoder in its place, and those that leave it to work on other threads give it real time
 * between frames.
 */
#include <cstdint>
#include <fstream>

#include "loading/LoadingFixture.h"
#include "loading/PWFullScreenVideoPlayer.h"
#include "loading/PWProgressBar.h"
#include "loading/VideoPlayer.h"
#include "engine/scene/SceneLoad.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "platform/FfmpegVideo.h"

namespace loadingtests {

using game::PWLoading;

TEST_F(LoadingFixture, AThroughLoadPassesTheLoadingSceneAndBuildsTheTargetOverSeveralFrames) {
  loader().Load(PWLoading::Scene::PWMenu, true, false, 0.1f);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "PWLoading");
  EXPECT_TRUE(loader().progessUpdates);
  std::vector<float> seen;
  // The condition also takes the samples: it is asked before each frame, so seen gets one progress
  // value per frame for as long as the operation exists.
  ASSERT_TRUE(runUntil([&] {
    if (loader().loadingAsyncOperation) seen.push_back(loader().loadingAsyncOperation->progress());
    return engine().sceneName() == "PWMenu";
  }, 2.f));
  ASSERT_GE(seen.size(), 3u) << "the menu was built in one frame";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_LT(seen.front(), 0.5f);
  frames(1);
  EXPECT_FALSE(loader().progessUpdates);
  // Once the load is over the progress is back at its idle value, the one the progress bar starts
  // from.
  EXPECT_FLOAT_EQ(loader().GetLoadingProgress(), 0.1f);
  EXPECT_EQ(completedLoads(), 1);
}

TEST_F(LoadingFixture, VideoCountersTakeTurnsAndWrap) {
  struct Case {
    const char* result;
    const char* counter;
    int before;
    std::string clip;
    int after;
    std::string caption;
  };
  // The clip is named after the counter as it stands, and the counter moves on afterwards: 1 plays
  // PassVid1 and leaves 2, while 3 plays PassVid3 and goes back to 1. At INT32_MAX adding one
  // would overflow, so the wrap has to be decided before the addition.
  const Case cases[] = {
      {"pass", "passVidCounter", 1, "PassVid1", 2, "LEVEL COMPLETE"},
      {"pass", "passVidCounter", 3, "PassVid3", 1, "LEVEL COMPLETE"},
      {"pass", "passVidCounter", 0, "PassVid0", 1, "LEVEL COMPLETE"},
      {"fail", "failVidCounter", 2, "FailVid2", 3, "LEVEL FAILED"},
      {"fail", "failVidCounter", 3, "FailVid3", 1, "LEVEL FAILED"},
      {"fail", "failVidCounter", INT32_MAX, "FailVid2147483647", 1, "LEVEL FAILED"},  // wraps, never overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    engine().store().setText("lastlevelresult", c.result);
    engine().store().setInt(c.counter, c.before);
    loader().Load(PWLoading::Scene::PWMenu, true, true, 0.1f);
    frames(2);
    auto view = engine().findWithTag(game::PWFullScreenVideoPlayer::kRootTag);
    ASSERT_TRUE(view);
    // Relies on the nesting of the video view: the player is on the first child of the root's
    // first child.
    auto* player = view->children()[0]->children()[0]->getComponent<game::VideoPlayer>();
    EXPECT_EQ(player->clipPath(), "Videos/PWApp/" + c.clip);
    EXPECT_EQ(engine().store().getInt(c.counter), c.after);
    auto label = engine().findWithTag("VideoPlayerLabel");
    EXPECT_EQ(label->getComponent<engine::TextLabel>()->text, c.caption);
    // Clips shown after a round have neither close button, unlike the tutorial in the next test.
    EXPECT_FALSE(engine().findWithTag("FullScreenVideoCloseButton"));
    EXPECT_FALSE(engine().findWithTag("FullScreenVideoCloseButtonR"));
    // Lets this load finish before the next case starts another on the same loader.
    ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "PWMenu"; }, 4.f));
  }
}

TEST_F(LoadingFixture, AnEarlyCloseOfTheTutorialLoadsTheGameOnceAndShowsTheBannerTwice) {
  // This value asks for the tutorial. It reads "played" within the first three frames, so closing
  // the clip early does not bring it back.
  engine().store().setText("tutorialVideo", "toplay");
  video->clipSeconds = 1.0;
  loader().Load(PWLoading::Scene::PWCore, true, true, 0.1f);
  frames(3);
  EXPECT_EQ(engine().store().getText("tutorialVideo"), "played");
  ASSERT_TRUE(engine().findWithTag("FullScreenVideoCloseButton"));
  EXPECT_FALSE(engine().findWithTag("FullScreenVideoCloseButtonR"));
  EXPECT_EQ(banner->hidden, 1);
  loader().CloseButtonEarly();
  loader().CloseButtonEarly();  // a second press starts nothing
  // The first press shows the banner at once, and the second adds nothing to the count.
  EXPECT_EQ(banner->shown, 1);
  ASSERT_TRUE(runUntil([&] { return engine().sceneName() == "PWCore"; }, 1.f));
  // 90 frames are 1.5 s and the clip lasts 1 s, so its natural end also falls in this stretch.
  // That end may show the banner again, but must not load the game a second time.
  frames(90);  // past the clip's end
  EXPECT_EQ(banner->shown, 2);
  EXPECT_FALSE(loader().EarlyExit);
  EXPECT_EQ(completedLoads(), 1);
  // Played once: the next such load goes straight to the game.
  loader().Load(PWLoading::Scene::PWCore, true, true, 0.1f);
  frames(2);
  EXPECT_FALSE(engine().findWithTag(game::PWFullScreenVideoPlayer::kRootTag));
  // The count runs from the start of the test, so the second load brings it to 2.
  ASSERT_TRUE(runUntil([&] { return completedLoads() == 2; }, 2.f));
}

TEST_F(LoadingFixture, FadeInVideoTakesTenStepsOfAFiftiethOfASecondApart) {
  auto& host = engine().createObject("Clip");
  auto& player = host.addComponent<game::VideoPlayer>();
  player.targetCameraAlpha = 0.f;
  loader().startRoutine(loader().FadeInVideo(player.ref<game::VideoPlayer>()));
  // Each raise is one step (the first may come as the routine starts); from 0 every step
  // changes the value, the last reaching 1.
  int raises = player.targetCameraAlpha > 0.f ? 1 : 0;
  float last = player.targetCameraAlpha;
  for (int i = 0; i < 100; ++i) {
    // A frame of 0.01 s is shorter than the 0.02 s between steps, so two steps do not fall into
    // one frame and each change seen is one step. The 100 frames last 1 s, far longer than the ten
    // steps need.
    session->frame(0.01f);
    if (player.targetCameraAlpha != last) ++raises;
    last = player.targetCameraAlpha;
  }
  EXPECT_EQ(raises, 10);
  EXPECT_FLOAT_EQ(player.targetCameraAlpha, 1.f);
  // The same steps from 0.95 stop at 1, not above.
  player.targetCameraAlpha = 0.95f;
  loader().startRoutine(loader().FadeInVideo(player.ref<game::VideoPlayer>()));
  frames(60);
  EXPECT_FLOAT_EQ(player.targetCameraAlpha, 1.f);
}

TEST_F(LoadingFixture, TheProgressBarShowsItsFiguresAndIsNotCapped) {
  auto& bar = engine().createObject("Bar");
  bar.addComponent<engine::Image>();
  auto& progress = bar.addComponent<game::PWProgressBar>();
  frames(1);
  EXPECT_FLOAT_EQ(bar.local.scale.x, 0.05f) << "nothing followed yet";
  // Set by hand, as no load is running; with it on, the bar follows the loader's progress.
  loader().progessUpdates = true;
  frames(1);
  EXPECT_NEAR(bar.local.scale.x, 0.1f + 0.02f, 1e-5f);  // idle 0.1 plus two bonus steps
  // Drops the bonus gathered so far, so one frame later it is a single step of 0.01 on top of the
  // idle 0.1.
  progress.Reset();
  frames(1);
  EXPECT_NEAR(progress.progress, 0.11f, 1e-5f);
  frames(100);
  // At 0.01 a frame the bonus would have passed 1 by now, but it stops at 0.6; with the idle 0.1
  // that makes 0.7.
  EXPECT_FLOAT_EQ(progress.progressFactor, 0.6f);
  EXPECT_NEAR(progress.progress, 0.7f, 1e-5f);
}

TEST_F(LoadingFixture, AMissingOrBrokenClipLeavesThePlayerUnpreparedAndTheLoadGoesOn) {
  resources.write("Videos/PWApp/Broken.mp4", "not a video at all");
  // Replaces the recording video, so that the files are really opened and decoded.
  engine().services().provide<platform::VideoService>(std::make_shared<platform::FfmpegVideo>());
  // Two ways to fail: no file of that name, and a file that holds no video.
  for (const char* clip : {"Videos/PWApp/Missing", "Videos/PWApp/Broken"}) {
    SCOPED_TRACE(clip);
    auto& player = engine().createObject("Clip").addComponent<game::VideoPlayer>();
    player.setClip(clip);
    player.Prepare();
    // The failure is found on another thread, so it shows some frames after Prepare and has to be
    // waited for.
    ASSERT_TRUE(runUntilDecoded([&] { return player.prepareFailed(); }, 60.f));
    EXPECT_FALSE(player.isPrepared());
    EXPECT_EQ(player.currentFrame(), nullptr);
  }
  // The loader does not wait for a clip that cannot play.
  engine().store().setText("tutorialVideo", "toplay");
  // Deletes from the fixture's private copy; the built resources keep their clip.
  std::filesystem::remove(resources.root() / "Videos/PWApp/ATutVid.mp4");
  loader().Load(PWLoading::Scene::PWCore, true, true, 0.1f);
  ASSERT_TRUE(runUntilDecoded([&] { return engine().sceneName() == "PWCore"; }, 60.f));
}

TEST_F(LoadingFixture, TheRealDecoderPlaysTheTutorialClipToItsEnd) {
  engine().services().provide<platform::VideoService>(std::make_shared<platform::FfmpegVideo>());
  auto& player = engine().createObject("Clip").addComponent<game::VideoPlayer>();
  // Clips are named without their extension; the file is ATutVid.mp4.
  player.setClip("Videos/PWApp/ATutVid");
  player.Prepare();
  ASSERT_TRUE(runUntilDecoded([&] { return player.isPrepared(); }, 60.f));
  EXPECT_GT(player.length(), 2.f);
  auto first = player.currentFrame();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 540);
  EXPECT_EQ(first->height, 960);
  player.Play();
  // The limit is game time: the clip's length plus a minute for a decoder that lags behind the
  // frames.
  ASSERT_TRUE(runUntilDecoded([&] { return !player.isPlaying(); }, player.length() + 60.f));
  EXPECT_GE(player.playTime(), player.length() - 0.05);
  EXPECT_NE(player.currentFrame(), first);
}

// Written frames run on game time, faster than the clock: each waits for its own picture, so
// the clip is ready as soon as it is asked for and never falls behind the game.
TEST_F(LoadingFixture, AClipOnGameTimeShowsThePictureOfEveryFramesTime) {
  engine().services().provide<platform::VideoService>(
      std::make_shared<platform::FfmpegVideo>(platform::FfmpegVideo::Pacing::EveryPicture));
  auto& player = engine().createObject("Clip").addComponent<game::VideoPlayer>();
  player.setClip("Videos/PWApp/ATutVid");
  player.Prepare();
  // No frame is stepped and no time is slept between Prepare and this check, so the first picture
  // must be there when Prepare returns.
  ASSERT_TRUE(player.isPrepared()) << "prepared before the next frame";
  player.Play();
  const double pictureTime = 1.0 / 25.0;  // no clip of the game runs slower than 25 pictures a second
  int frames = 0;
  // The bound of 2000 frames, about 33 s, ends the loop should the clip not stop; the check after
  // the loop then fails.
  for (; player.isPlaying() && frames < 2000; ++frames) {
    engine().frame(1.f / 60.f);
    auto picture = player.currentFrame();
    ASSERT_TRUE(picture);
    SCOPED_TRACE(player.playTime());
    // A picture must not be ahead of the game; the small allowance is for rounding.
    EXPECT_LE(picture->time, player.playTime() + 1e-9);
    if (player.isPlaying()) {
      // One picture lasts at most 0.04 s, so at a play time of 0.50 s the picture must be later
      // than 0.46 s. The frame on which the clip ends is left out.
      EXPECT_LT(player.playTime() - picture->time, pictureTime) << "the picture keeps up with the game";
    }
  }
  EXPECT_FALSE(player.isPlaying()) << "the clip ends";
  EXPECT_GE(player.playTime(), player.length() - 0.05);
}

}  // namespace loadingtests
