// A held button drawn pressed: a little smaller and darker while the finger stays on it.
#include <gtest/gtest.h>

#include "RasterTarget.h"
#include "desktop/CanvasDrawer.h"
#include "desktop/Rasteriser.h"
#include "desktop/SdlSystems.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Layout.h"
#include "session/GameSession.h"

namespace {

// A white square button, 1000 x 1000 reference units in the middle of a 1080 x 1920 screen,
// drawn at a tenth of that size on black.
class PressedButton : public ::testing::Test {
 protected:
  static constexpr int kWidth = 108, kHeight = 192;

  PressedButton() {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    session = std::make_unique<game::GameSession>(options);
    auto& e = session->engine();
    auto& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& o = e.createObject("Button", &canvas);
    o.addComponent<engine::LayoutRect>().size = {1000.f, 1000.f};
    o.addComponent<engine::Image>().color = {1.f, 1.f, 1.f, 1.f};
    button = &o.addComponent<engine::Button>();
    button->addAction([this] { ++presses; });
    session->frame(1.f / 60.f);
  }
  // The button spans x = 4..104; 5 is just inside its edge, 54 its middle.
  std::pair<int, int> drawnEdgeAndMiddle() {
    // Each call draws on a new surface, so a later reading holds nothing of an earlier one. The
    // inner block ends the rasteriser's life before the pixels are read.
    RasterTarget target(kWidth, kHeight);
    {
      desktop::Rasteriser raster(target.surface());
      raster.clear({0, 0, 0, 255});
      desktop::CanvasDrawer drawer(session->engine().resources().root());
      drawer.draw(raster, session->engine());
    }
    // Row 96 is halfway down the 192 rows. White on black has equal channels, so red alone serves
    // as the brightness.
    return {target.at(5, 96).r, target.at(54, 96).r};
  }
  void step() { session->frame(1.f / 60.f); }

  // Members are destroyed in reverse order, so the session goes before the SDL systems acquired
  // ahead of it.
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<game::GameSession> session;
  engine::Button* button = nullptr;
  int presses = 0;
};

}  // namespace

TEST_F(PressedButton, AHeldButtonIsDrawnPressedAndLetGoWhenTheFingerLeaves) {
  const auto [restingEdge, restingMiddle] = drawnEdgeAndMiddle();
  EXPECT_EQ(restingEdge, 255);
  EXPECT_EQ(restingMiddle, 255);

  auto& input = session->engine().input();
  input.pressTouch(0, {54.f, 96.f});
  step();
  const auto [heldEdge, heldMiddle] = drawnEdgeAndMiddle();
  // Zero is the black the surface was cleared to: x = 5 is no longer covered, though the resting
  // button starts at 4.
  EXPECT_EQ(heldEdge, 0) << "held, the button shrinks off its edge";
  // Both bounds count: the middle is still painted, yet clearly darker than the resting 255. The
  // exact shade is left open.
  EXPECT_GT(heldMiddle, 150);
  EXPECT_LT(heldMiddle, 230) << "and darkens";

  // The button spans y = 46..146, so y = 5 is above it even though x = 5 is within its width.
  input.moveTouch(0, {5.f, 5.f});
  step();
  EXPECT_EQ(drawnEdgeAndMiddle(), std::make_pair(255, 255)) << "a finger that left lets it go";
  input.releaseTouch(0);
  step();
  EXPECT_EQ(presses, 0) << "a press that left the button does nothing";
  EXPECT_EQ(drawnEdgeAndMiddle(), std::make_pair(255, 255));
}

TEST_F(PressedButton, APressThatStaysCountsOnceAndTheButtonComesBackUp) {
  auto& input = session->engine().input();
  input.pressTouch(0, {54.f, 96.f});
  step();
  input.releaseTouch(0);
  // Press and release get a frame each, so the count of one covers the held frame as well as the
  // release.
  step();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(drawnEdgeAndMiddle(), std::make_pair(255, 255));
}
