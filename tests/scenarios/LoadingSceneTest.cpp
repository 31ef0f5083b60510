// The way into a first game through the loading scene, with the tutorial clip decoded for
// real and closed by a touch on its close button.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/ui/Layout.h"
#include "loading/PWFullScreenVideoPlayer.h"
#include "loading/PWLoading.h"
#include "loading/VideoPlayer.h"
#include "platform/FfmpegVideo.h"
#include "support/LaunchFixture.h"

namespace {

using game::PWLoading;

class FirstGameThroughTheLoadingScene : public testsupport::LaunchFixture {
 protected:
  void SetUp() override {
    video = std::make_shared<platform::FfmpegVideo>();
    store->setText("tutorialVideo", "toplay");
    launchAndComeBackToTheMenu();
  }
  // A frame, counting the frames that begin in a newly loaded game scene.
  void frameCountingGames() {
    const std::string before = scene();
    frame();
    if (scene() == "PWCore" && before != "PWCore") ++gamesLoaded;
  }
  // As runUntil, with a real millisecond between frames for the decoder's thread.
  bool runUntilWithDecoder(const std::function<bool()>& condition, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      frameCountingGames();
    }
    return condition();
  }
  game::VideoPlayer* clip() {
    auto view = tagged(game::PWFullScreenVideoPlayer::kRootTag);
    auto* canvas = game::PWFullScreenVideoPlayer::FindChild(view.lock(), game::PWFullScreenVideoPlayer::kVideoCanvasTag);
    auto* player = game::PWFullScreenVideoPlayer::FindChild(canvas, game::PWFullScreenVideoPlayer::kVideoTag);
    return player ? player->getComponent<game::VideoPlayer>() : nullptr;
  }
  void touchCentreOf(engine::SceneObject& target) {
    auto& input = session->engine().input();
    input.pressTouch(0, engine::screenRectOf(target).centre());
    frameCountingGames();
    input.releaseTouch(0);
    frameCountingGames();
  }
  PWLoading& loader() { return *component<PWLoading>(); }

  int gamesLoaded = 0;
};

TEST_F(FirstGameThroughTheLoadingScene, TheTutorialClosedEarlyLeadsIntoOneGameAndIsNotShownAgain) {
  loader().Load(PWLoading::Scene::PWCore, true, true, 0.1f);
  ASSERT_TRUE(runUntilWithDecoder([&] { return clip() && clip()->isPlaying(); }, 30.f)) << "the clip never played";
  EXPECT_EQ(scene(), "PWLoading");
  EXPECT_EQ(store->getText("tutorialVideo"), "played");
  EXPECT_EQ(clip()->clipPath(), "Videos/PWApp/ATutVid");
  EXPECT_TRUE(clip()->currentFrame()) << "a picture of the clip is up";
  auto close = tagged(game::PWFullScreenVideoPlayer::kCloseATag);
  ASSERT_TRUE(close) << "the loader's tutorial has its own close button";
  EXPECT_FALSE(tagged(game::PWFullScreenVideoPlayer::kCloseRTag));

  touchCentreOf(*close.lock());
  ASSERT_TRUE(runUntilWithDecoder([&] { return scene() == "PWCore"; }, 2.f)) << "the close did not lead to the game";
  EXPECT_FALSE(tagged(game::PWFullScreenVideoPlayer::kRootTag)) << "the clip went with the loading scene";
  // Past the clip's own end, which must not start a second load.
  const float clipSeconds = 6.f;
  for (float t = 0; t < clipSeconds; t += kFrame) frameCountingGames();
  EXPECT_EQ(scene(), "PWCore");
  EXPECT_EQ(gamesLoaded, 1);

  // Played once: the next such load goes through the loading scene straight to the game.
  component<game::PWGameManager>()->GoToHome();
  ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu"; }, 1.f));
  gamesLoaded = 0;
  loader().Load(PWLoading::Scene::PWCore, true, true, 0.1f);
  bool clipShown = false;
  ASSERT_TRUE(runUntilWithDecoder([&] {
    clipShown = clipShown || tagged(game::PWFullScreenVideoPlayer::kRootTag);
    return scene() == "PWCore";
  }, 2.f));
  EXPECT_FALSE(clipShown);
  EXPECT_EQ(gamesLoaded, 1);
  EXPECT_EQ(store->getText("tutorialVideo"), "played");
}

}  // namespace
