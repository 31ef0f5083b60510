// The loading scene drawn as a player sees it: a pass clip with its green caption over it,
// then the bar while the menu is built. WOBBLET_SHOTS=DIR keeps the two pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "desktop/FrameDrawer.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "engine/Engine.h"
#include "engine/scene/SceneLoad.h"
#include "engine/store/Store.h"
#include "loading/PWFullScreenVideoPlayer.h"
#include "loading/PWLoading.h"
#include "loading/VideoPlayer.h"
#include "platform/FfmpegVideo.h"
#include "session/GameSession.h"
#include "support/TempResources.h"

namespace {

// Pixels in the rows top..bottom whose colour is close to pure green.
int greenPixels(SDL_Surface* s, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
      n += g > 200 && r < 60 && b < 60;
    }
  return n;
}

}  // namespace

TEST(LoadingSceneDrawing, APassClipShowsItsGreenCaptionThenTheBarFollowsTheMenusBuild) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  auto surface = sdl ? desktop::OffscreenSurface::create(540, 960, error) : nullptr;
  ASSERT_TRUE(surface) << error;
  testsupport::TempDir shots;
  const char* kept = std::getenv("WOBBLET_SHOTS");
  const std::filesystem::path folder = kept ? std::filesystem::path(kept) : shots.path();

  game::SessionOptions o;
  o.resources = WOBBLET_RESOURCES_BUILD;
  o.store = engine::Store::inMemory();
  o.video = std::make_shared<platform::FfmpegVideo>();
  o.screenWidth = 540;
  o.screenHeight = 960;
  game::GameSession session(o);
  engine::Engine& engine = session.engine();
  desktop::FrameDrawer drawer(engine.resources().root(), 0);
  engine.onDraw = [&] { drawer.draw(surface->surface(), engine); };
  session.frame(1.f / 60.f);
  engine.store().setText("lastlevelresult", "pass");
  engine.store().setInt("passVidCounter", 2);
  auto* loader = engine.find<game::PWLoading>().lock();
  ASSERT_TRUE(loader);
  loader->Load(game::PWLoading::Scene::PWMenu, true, true, 0.1f);

  const auto clip = [&]() -> game::VideoPlayer* {
    auto view = engine.findWithTag(game::PWFullScreenVideoPlayer::kRootTag);
    auto* canvas = game::PWFullScreenVideoPlayer::FindChild(view.lock(), game::PWFullScreenVideoPlayer::kVideoCanvasTag);
    auto* player = game::PWFullScreenVideoPlayer::FindChild(canvas, game::PWFullScreenVideoPlayer::kVideoTag);
    return player ? player->getComponent<game::VideoPlayer>() : nullptr;
  };
  int frames = 0;
  const auto until = [&](const std::function<bool()>& condition) {
    for (; frames < 60 * 60 && !condition(); ++frames) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      session.frame(1.f / 60.f);
    }
    return condition();
  };
  ASSERT_TRUE(until([&] { return clip() && clip()->isPlaying() && clip()->targetCameraAlpha >= 1.f && clip()->playTime() > 1.0; }));
  EXPECT_EQ(clip()->clipPath(), "Videos/PWApp/PassVid2");
  ASSERT_TRUE(desktop::writePng(surface->surface(), folder / "pass-clip.png", error)) << error;
  // Low in the picture, clear of the clip's own counter and title near the top.
  EXPECT_GT(greenPixels(surface->surface(), 640, 760), 500) << "\"LEVEL COMPLETE\" in green";
  EXPECT_LT(greenPixels(surface->surface(), 90, 210), 50);
  ASSERT_TRUE(until([&] { return engine.sceneName() == "PWMenu"; }));

  // Without a clip the loading view and its bar show while the menu is built again.
  loader->Load(game::PWLoading::Scene::PWMenu, true, false, 0.1f);
  ASSERT_TRUE(until([&] { return loader->loadingAsyncOperation != nullptr && engine.sceneName() == "PWLoading"; }));
  session.frame(1.f / 60.f);
  ASSERT_TRUE(desktop::writePng(surface->surface(), folder / "loading-bar.png", error)) << error;
  EXPECT_TRUE(until([&] { return engine.sceneName() == "PWMenu"; }));
  engine.onDraw = nullptr;
}
