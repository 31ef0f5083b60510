#include <gtest/gtest.h>

#include <SDL_image.h>

#include "desktop/CameraRender.h"
#include "desktop/SdlSystems.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "flow/PWGameManager.h"
#include "platform/ShareSheet.h"
#include "services/PWShareApp.h"
#include "services/PWShareNotice.h"
#include "session/GameSession.h"
#include "support/SceneSearch.h"
#include "support/TempResources.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

// The game scene shared through the desktop's own sheet: the camera drawn by the rasteriser,
// the files in a temporary data folder.
class DesktopShare : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl) << error;
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    options.shareSheet = std::make_shared<platform::FolderShareSheet>(data.path(), nullptr);
    session = std::make_unique<game::GameSession>(options);
    session->engine().services().provide<platform::CameraCapture>(
        std::make_shared<desktop::CameraRender>(session->engine()));
    ASSERT_TRUE(session->startRound(1));
    session->frame(kFrame);
  }
  engine::SceneObject* named(const std::string& name) { return testsupport::objectNamed(session->engine(), name); }
  static constexpr float kFrame = 1.f / 60.f;
  std::shared_ptr<desktop::SdlSystems> sdl;
  testsupport::TempDir data;
  std::unique_ptr<game::GameSession> session;
};

TEST_F(DesktopShare, TheSharedPictureIsTheCamerasViewOfTheSceneAtScreenSize) {
  named("ShareButton")->getComponent<engine::Button>()->press();
  session->frame(kFrame);
  auto* share = session->engine().find<game::PWShareApp>().lock();
  ASSERT_TRUE(share && share->target);
  const engine::Texture& picture = *share->target;
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = picture.rgb.data() + (static_cast<size_t>(y) * kWidth + x) * 3;
    return glm::ivec3(p[0], p[1], p[2]);
  };
  // The stage's back wall (blue) fills the top, its floor (orange) the bottom, and the home
  // button of the game scene's canvas, white over the top-left corner on screen, is not in it.
  const glm::ivec3 wall = pixel(70, 55), floor = pixel(kWidth / 2, kHeight - 40);
  EXPECT_GT(wall.b, wall.r + 40) << "wall " << wall.r << "," << wall.g << "," << wall.b;
  EXPECT_GT(floor.r, floor.b + 80) << "floor " << floor.r << "," << floor.g << "," << floor.b;
  int eggPixels = 0;  // the queue's eggs are nearly white, below the ring
  for (int y = kHeight * 6 / 10; y < kHeight * 8 / 10; ++y)
    for (int x = kWidth / 2 - 30; x < kWidth / 2 + 30; ++x) eggPixels += pixel(x, y).b > 200;
  EXPECT_GT(eggPixels, 300);

  // The notice over the canvas says where the picture went; dismissing it ends the share.
  auto* notice = session->engine().find<game::PWShareNotice>().lock();
  ASSERT_TRUE(notice);
  const auto file = data.path() / "share" / "Image.png";
  EXPECT_NE(notice->messageLabel->text.find(file.string()), std::string::npos) << notice->messageLabel->text;
  SDL_Surface* png = IMG_Load(file.string().c_str());
  ASSERT_TRUE(png) << IMG_GetError();
  EXPECT_EQ(png->w, kWidth);
  EXPECT_EQ(png->h, kHeight);
  SDL_FreeSurface(png);
  auto* game = session->engine().find<game::PWGameManager>().lock();
  EXPECT_TRUE(game->GamePaused);
  testsupport::objectNamed(notice->object(), "OkButton")->getComponent<engine::Button>()->press();
  session->frame(kFrame);
  session->frame(kFrame);
  EXPECT_FALSE(game->GamePaused) << "the result resumed the game";
  EXPECT_FALSE(session->engine().findWithTag("PWShareCanvas"));
}

TEST(CameraRenderSizes, NoCameraOrNoSizeGivesAnEmptyPicture) {
  game::SessionOptions options;
  options.resources = WOBBLET_RESOURCES_BUILD;
  game::GameSession session(options);
  desktop::CameraRender render(session.engine());
  EXPECT_TRUE(render.render(987654, 100, 100).empty());
  ASSERT_TRUE(session.startRound(1));
  const auto* camera = session.engine().find<engine::Camera>().lock();
  EXPECT_TRUE(render.render(camera->object().id(), 0, 100).empty());
  EXPECT_TRUE(render.render(camera->object().id(), 100, 100000).empty());
  EXPECT_EQ(render.render(camera->object().id(), 90, 160).rgb.size(), 90u * 160u * 3u);
}

}  // namespace
