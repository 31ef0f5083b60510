// The backdrop blur, clipped drawing and the mouse wheel's way into the game.
#include <gtest/gtest.h>

#include "RasterTarget.h"
#include "desktop/BlurCache.h"
#include "desktop/InputMapper.h"
#include "desktop/Rasteriser.h"
#include "engine/Engine.h"

namespace {

// The white half starts at x 40 and the blurred area covers x 10 to 69. Columns 5 and 75 lie
// outside it, and column 20 is inside but twenty pixels from the edge, too far for a radius of 4
// to reach.
TEST(BackdropBlur, SoftensAnEdgeInsideItsAreaOnlyAndKeepsFlatColourFlat) {
  RasterTarget target(80, 20);
  {
    desktop::Rasteriser raster(target.surface());
    raster.clear({0, 0, 0, 255});
    raster.fillRect({40, 0, 40, 20}, {255, 255, 255, 255});
    raster.blurArea({10, 0, 60, 20}, 4);
  }
  EXPECT_EQ(target.markersOverwritten(), 0);
  EXPECT_EQ(target.at(5, 10).r, 0) << "outside the area: untouched";
  EXPECT_EQ(target.at(75, 10).r, 255);
  EXPECT_EQ(target.at(20, 10).r, 0) << "flat colour stays flat";
  const int left = target.at(38, 10).r, right = target.at(41, 10).r;
  EXPECT_GT(left, 10);
  EXPECT_LT(right, 245);
  EXPECT_LT(left, right) << "a soft ramp from dark to light";
  // Neighbours may be equal, because the ramp runs out into flat black and flat white at its ends;
  // a dip anywhere between would fail.
  for (int x = 31; x < 50; ++x) EXPECT_LE(target.at(x - 1, 10).r, target.at(x, 10).r) << x;
}

TEST(BackdropBlur, AStrongerRadiusSpreadsFurtherAndZeroDoesNothing) {
  // White starts at x 50 and the sample is taken at x 42, eight pixels into the black. A radius of
  // 3 reaches six pixels, to x 44, and leaves the sample black; a radius of 8 gets there.
  auto spreadAt = [](int radius) {
    RasterTarget target(100, 10);
    desktop::Rasteriser raster(target.surface());
    raster.clear({0, 0, 0, 255});
    raster.fillRect({50, 0, 50, 10}, {255, 255, 255, 255});
    raster.blurArea({0, 0, 100, 10}, radius);
    return static_cast<int>(target.at(42, 5).r);
  };
  EXPECT_EQ(spreadAt(0), 0);
  EXPECT_EQ(spreadAt(3), 0) << "three pixels reach at most six away";
  EXPECT_GT(spreadAt(8), 0);
  EXPECT_GT(spreadAt(20), spreadAt(8));
}

// The same frames are blurred directly and through the cache, and must match pixel for pixel, so
// the cache cannot pass by showing a stale picture.
TEST(BackdropBlur, AnUnchangedBackdropIsBlurredOnceAndAChangedOneAgain) {
  RasterTarget direct(60, 30), cached(60, 30);
  desktop::BlurCache cache;
  auto paint = [](desktop::Rasteriser& r, Uint8 shade) {
    r.clear({0, 0, 0, 255});
    r.fillRect({20, 5, 20, 20}, {shade, shade, 255, 255});
  };
  // Three equal frames and a changed one: the first is worked out, the next two are reused, and
  // shade 90 forces the second blur. The rasterisers are made anew for each frame while the cache
  // outlives them.
  for (Uint8 shade : {200, 200, 200, 90}) {
    desktop::Rasteriser a(direct.surface()), b(cached.surface());
    paint(a, shade);
    paint(b, shade);
    a.blurArea({0, 0, 60, 30}, 6);
    cache.blur(b, {0, 0, 60, 30}, 6);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(direct.at(x, y).r, cached.at(x, y).r) << x << "," << y;
  }
  EXPECT_EQ(cache.blursWorkedOut(), 2) << "the first frame and the changed one";
}

// The mask covers x and y from 10 up to but not including 30, and each drawing call asks for more
// than that.
TEST(ClippedDrawing, DrawsOnlyInsideTheMaskWhateverItDraws) {
  RasterTarget target(40, 40);
  desktop::Rasteriser raster(target.surface());
  raster.clear({0, 0, 0, 255});
  desktop::Rasteriser masked(raster, SDL_Rect{10, 10, 20, 20});
  masked.fillRect({0, 0, 40, 40}, {255, 0, 0, 255});
  masked.fillTriangle({-10, -10, {0, 255, 0, 255}}, {50, -10, {0, 255, 0, 255}}, {20, 50, {0, 255, 0, 255}});
  // One coverage byte per pixel, 40 x 40 = 1600, all fully opaque.
  desktop::AlphaMask glyph{40, 40, std::vector<Uint8>(1600, 255)};
  masked.blendMask(glyph, 0, 0, {0, 0, 255, 255});
  masked.clear({9, 9, 9, 255});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The last clear paints over the earlier shapes inside the mask, hence 9 there, while the
      // ground outside keeps its 0.
      const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
      EXPECT_EQ(target.at(x, y).r, inside ? 9 : 0) << x << "," << y;
    }
  EXPECT_EQ(target.markersOverwritten(), 0);
}

// Only the precise fields are filled in; the event's whole-number x and y stay 0, so the amounts
// can reach the game by the precise ones alone.
SDL_Event wheel(float x, float y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseX = x;
  e.wheel.preciseY = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

TEST(MouseWheel, WheelStepsAndTouchpadScrollsReachTheGameAndHoveringIsTracked) {
  engine::Input input;
  desktop::InputMapper mapper(input);
  mapper.setScreen(540, 960, 540, 960);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 60;
  mapper.handle(move);
  mapper.handle(wheel(0, -1));
  mapper.handle(wheel(0, -2));
  mapper.handle(wheel(0, 1, true));
  mapper.handle(wheel(0, 0.25f));
  // Events gather in the mapper and the input until a frame begins, so the wheel events above are
  // read as one sum.
  input.beginFrame();
  EXPECT_TRUE(input.hasPointer());
  EXPECT_FALSE(input.pointerHeld());
  // The mouse counts from the top and the game from the bottom: 960 - 60 = 900.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(100, 900));
  // The whole steps add up to -1 - 2 - 1 = -4. The quarter step is not among them: it goes to the
  // touchpad scrolls, as 0.25 x 10 with its sign turned.
  EXPECT_EQ(input.scrollDelta(), glm::vec2(0, -4)) << "a flipped wheel is turned back";
  ASSERT_EQ(input.touchpadScrolls().size(), 1u);
  EXPECT_FLOAT_EQ(input.touchpadScrolls()[0].y, -2.5f) << "tenths of a step, downward positive";
  input.beginFrame();
  EXPECT_EQ(input.scrollDelta(), glm::vec2(0, 0)) << "scrolling lasts one frame";
  EXPECT_TRUE(input.touchpadScrolls().empty());
}

}  // namespace
