// Painting only what changed must give the very picture a whole repaint gives, frame after
// frame, through everything the game shows: a round with taps, a pass, a fail, the menu, the
// blurred settings view and an alert over it.
#include <gtest/gtest.h>

#include <cstring>

#include "desktop/FrameDrawer.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "support/LaunchFixture.h"
#include "views/PWAlertView.h"

namespace {

// Counts the pixels that differ between two surfaces of the same size.
int differentPixels(SDL_Surface* a, SDL_Surface* b) {
  int different = 0;
  for (int y = 0; y < a->h; ++y) {
    // Rows are found by pitch, which may be larger than the width times four when rows are padded.
    // The cast and the row length below both count on four bytes a pixel.
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
    // Equal rows are the usual case and are skipped in one comparison, which matters with two such
    // comparisons a frame. The padding is left out, since its bytes are no part of the picture.
    if (std::memcmp(ra, rb, static_cast<size_t>(a->w) * 4) == 0) continue;
    for (int x = 0; x < a->w; ++x) different += ra[x] != rb[x];
  }
  return different;
}

// Holds three surfaces and a drawer for each, all fed by the same engine. sdl is declared before
// them and so is released after them, since members are destroyed in reverse order.
class DirtyRepaint : public testsupport::LaunchFixture {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl) << error;
    for (auto* s : {&changesOnly, &whole, &direct}) {
      *s = desktop::OffscreenSurface::create(kWidth, kHeight, error);
      ASSERT_TRUE(*s) << error;
    }
  }

  // Every frame from now on is drawn three ways and compared.
  void drawEveryFrame() {
    // Needs a session, and is called before the launch so the first frames are compared too. The
    // engine's screen size must match the surfaces, or the layout would be for another picture.
    // Comparing changesOnly with whole tests the choice of tiles, because only that differs;
    // comparing whole with direct tests the display list against painting without one.
    engine::Engine& e = session->engine();
    e.screenWidth = kWidth;
    e.screenHeight = kHeight;
    const auto root = e.resources().root();
    changesDrawer = std::make_unique<desktop::FrameDrawer>(root, 2);
    wholeDrawer = std::make_unique<desktop::FrameDrawer>(root, 2);
    directDrawer = std::make_unique<desktop::FrameDrawer>(root, 0);
    wholeDrawer->repaintEverything(true);
    e.onDraw = [this] {
      changesDrawer->draw(changesOnly->surface(), session->engine());
      wholeDrawer->draw(whole->surface(), session->engine());
      directDrawer->drawDirectly(direct->surface(), session->engine());
      ++drawn;
      const int changed = differentPixels(changesOnly->surface(), whole->surface());
      // Only the first mismatch is kept: a tile wrongly left unpainted stays wrong in later
      // frames, so the first one points nearest to the cause.
      if (changed > 0 && firstMismatch.empty())
        firstMismatch = "frame " + std::to_string(drawn) + " in " + scene() + ": " + std::to_string(changed) + " pixels";
      if (differentPixels(whole->surface(), direct->surface()) > 0 && firstListMismatch.empty())
        firstListMismatch = "frame " + std::to_string(drawn) + " in " + scene();
      // Counts the frames where some tile was left alone, which the test needs to know that
      // painting in parts took place.
      if (!changesDrawer->tiles().everything()) ++partial;
    };
  }

  void tapAt(const glm::vec2& at) {
    // The frame between press and release lets the game see the finger down before it is lifted;
    // the two after it give the tap time to take effect.
    session->engine().input().pressTouch(0, at);
    frame();
    session->engine().input().releaseTouch(0);
    frames(2);
  }
  void tapNamed(const std::string& name, engine::SceneObject* within = nullptr) {
    auto* o = named(name, within);
    ASSERT_NE(o, nullptr) << name;
    tapAt(engine::screenRectOf(*o).centre());
  }
  void tapSpaceAt(const std::vector<double>& seconds) {
    // Times count from this call and must be in ascending order, as only the next one is looked
    // at. A tap goes out in the first frame whose clock has reached it, and at most one goes out
    // per frame, so two times due together are sent in successive frames.
    const double start = session->engine().time().time;
    size_t next = 0;
    while (next < seconds.size()) {
      if (session->engine().time().time - start >= seconds[next]) {
        session->engine().input().tapKey(engine::Key::Space);
        ++next;
      }
      frame();
    }
  }
  game::PWGameManager* manager() { return component<game::PWGameManager>(); }
  bool roundOn() { return scene() == "PWCore" && manager() && component<game::BitHelper>(); }

  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<desktop::OffscreenSurface> changesOnly, whole, direct;
  std::unique_ptr<desktop::FrameDrawer> changesDrawer, wholeDrawer, directDrawer;
  int drawn = 0, partial = 0;
  std::string firstMismatch, firstListMismatch;
};

TEST_F(DirtyRepaint, EveryFrameOfAScriptedGameMatchesAWholeRepaintPixelForPixel) {
  session = std::make_unique<game::GameSession>(options());
  session->engine().log().capture = &logLines;
  drawEveryFrame();
  ASSERT_TRUE(session->launch());
  ASSERT_TRUE(runUntil([&] { return roundOn(); }, 3.f)) << "the boot never started a round";
  frames(5);
  // The overlay is closed when there is one, so that it does not stand in the way of the taps.
  if (auto tutorial = tagged("TutView")) tapNamed("CloseButton", tutorial.get());

  // Level 1: three taps a second apart pass it.
  tapSpaceAt({0.5, 1.5, 2.5});
  ASSERT_TRUE(runUntil([&] { return manager()->GameOver; }, 6.f));
  EXPECT_TRUE(manager()->LevelPassed);
  // The address is kept only to be compared. Without it the wait below could end at once on the
  // round just finished, whose scene may still be up.
  auto* passed = manager();
  ASSERT_TRUE(runUntil([&] { return roundOn() && manager() != passed; }, 8.f)) << "no next round";

  // Two bits sent close together touch: a fail.
  frames(20);
  tapSpaceAt({0.3, 0.32});
  ASSERT_TRUE(runUntil([&] { return manager()->GameOver; }, 6.f));
  EXPECT_FALSE(manager()->LevelPassed);
  auto* failed = manager();
  ASSERT_TRUE(runUntil([&] { return roundOn() && manager() != failed; }, 8.f)) << "no round after the fail";
  frames(2);

  // Home, the settings view over the blurred menu, and the alert of a reset.
  manager()->GoToHome();
  ASSERT_TRUE(runUntil([&] { return scene() == "PWMenu"; }, 3.f));
  frames(30);
  tapNamed("PWMainMenuSettings");
  frames(30);
  tapNamed("ResetButton");
  ASSERT_TRUE(runUntil([&] { return bool(tagged(game::PWAlertView::kAlertTag)); }, 2.f)) << "no alert";
  frames(30);
  named("CloseButton", tagged(game::PWAlertView::kAlertTag).get())->getComponent<engine::Button>()->press();
  frames(30);
  tapNamed("SettingsBack");
  frames(30);

  // The hook captures this fixture, and the session belongs to the base class, which outlives the
  // drawers and surfaces declared here, so it is detached first.
  session->engine().onDraw = nullptr;
  // These two counts guard the comparisons below, which would also hold if no frame had been drawn
  // or if the changes drawer had painted everything each time. With 401 frames drawn, at least 201
  // must have been partial.
  EXPECT_GT(drawn, 400);
  EXPECT_GT(partial, drawn / 2) << "most frames should paint only what changed";
  EXPECT_EQ(firstMismatch, "") << "the picture painted in parts differs from the whole one";
  EXPECT_EQ(firstListMismatch, "") << "the whole repaint from the list differs from painting directly";
}

}  // namespace
