// The present's own thread, and the same work done in place where no thread can be had:
// the rectangles copied onto the window's surface, cut into strips the drawing thread helps
// with, and a window that refuses the present said so.
#include <gtest/gtest.h>

#include "desktop/SdlSystems.h"
#include "desktop/SurfaceSender.h"

namespace {

struct SenderWindow {
  std::shared_ptr<desktop::SdlSystems> sdl;
  SDL_Window* window = nullptr;
  SDL_Surface* picture = nullptr;
  explicit SenderWindow(int width, int height) {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    if (!sdl || !sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) return;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("sender", 0, 0, width, height, 0);
    picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  }
  ~SenderWindow() {
    SDL_FreeSurface(picture);
    if (window) SDL_DestroyWindow(window);
  }
  // The window's pixel in the picture's colours.
  Uint32 shownAt(int x, int y) const {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return SDL_MapRGB(picture->format, r, g, b);
  }
  Uint32 drawnAt(int x, int y) const {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4);
  }
};

class SurfaceSenderModes : public ::testing::TestWithParam<bool> {};

// Rectangles of odd heights, so strips end short, some touching the edges; every pixel
// inside one is copied and none outside.
TEST_P(SurfaceSenderModes, CopiesExactlyTheRectanglesGivenThenSendsThem) {
  SenderWindow w(200, 150);
  ASSERT_TRUE(w.window && w.picture) << SDL_GetError();
  SDL_Surface* screen = SDL_GetWindowSurface(w.window);
  ASSERT_NE(screen, nullptr);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(w.picture->pixels) + y * w.picture->pitch)[x] =
          0xFF000000u | static_cast<Uint32>(x * 1000 + y + 1);
  const std::vector<SDL_Rect> rects{{0, 0, 200, 37}, {10, 60, 1, 1}, {150, 90, 50, 60}, {30, 100, 70, 17}};
  desktop::SurfaceSender sender(w.window, GetParam());
  sender.send(w.picture, screen, rects.data(), static_cast<int>(rects.size()));
  EXPECT_TRUE(sender.inFlight());
  sender.copied();
  EXPECT_TRUE(sender.wait()) << SDL_GetError();
  EXPECT_FALSE(sender.inFlight());
  int copied = 0, untouched = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const SDL_Point p{x, y};
      bool inside = false;
      for (const SDL_Rect& r : rects) inside = inside || SDL_PointInRect(&p, &r);
      if (inside) copied += w.shownAt(x, y) == w.drawnAt(x, y);
      else untouched += w.shownAt(x, y) == SDL_MapRGB(w.picture->format, 0, 0, 0);
    }
  EXPECT_EQ(copied, 200 * 37 + 1 + 50 * 60 + 70 * 17);
  EXPECT_EQ(untouched, 200 * 150 - copied);
}

// SDL refuses a present to a surface a resize made stale; the sender says so, and goes on
// sending once the new surface is fetched.
TEST_P(SurfaceSenderModes, SaysWhenTheWindowRefusedAPresent) {
  SenderWindow w(64, 64);
  ASSERT_TRUE(w.window && w.picture) << SDL_GetError();
  desktop::SurfaceSender sender(w.window, GetParam());
  SDL_Surface* screen = SDL_GetWindowSurface(w.window);
  const SDL_Rect all{0, 0, 64, 64};
  SDL_SetWindowSize(w.window, 64, 80);
  sender.send(w.picture, screen, &all, 1);  // still the old surface's pixels: SDL frees it only when asked anew
  EXPECT_FALSE(sender.wait());
  SDL_SetWindowSize(w.window, 64, 64);
  screen = SDL_GetWindowSurface(w.window);
  sender.send(w.picture, screen, &all, 1);
  EXPECT_TRUE(sender.wait());
  EXPECT_TRUE(sender.wait()) << "nothing in flight: nothing refused";
}

// An empty rectangle has nothing to copy: alone it sends nothing (and is not waited on for
// ever), beside others it is passed over; one reaching past the picture copies what is inside.
TEST_P(SurfaceSenderModes, EmptyAndOverhangingRectanglesCopyOnlyWhatLiesInThePicture) {
  SenderWindow w(40, 30);
  ASSERT_TRUE(w.window && w.picture) << SDL_GetError();
  SDL_Surface* screen = SDL_GetWindowSurface(w.window);
  ASSERT_NE(screen, nullptr);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  SDL_FillRect(w.picture, nullptr, 0xFF204060u);
  desktop::SurfaceSender sender(w.window, GetParam());

  const std::vector<SDL_Rect> empty{{5, 5, 10, 0}, {0, 0, 0, 0}, {50, 50, 4, 4}};
  sender.send(w.picture, screen, empty.data(), static_cast<int>(empty.size()));
  EXPECT_FALSE(sender.inFlight());
  sender.copied();
  EXPECT_TRUE(sender.wait());
  EXPECT_EQ(w.shownAt(5, 5), SDL_MapRGB(w.picture->format, 0, 0, 0));

  const std::vector<SDL_Rect> mixed{{3, 3, 0, 5}, {30, 20, 25, 25}, {-4, -4, 6, 6}};
  sender.send(w.picture, screen, mixed.data(), static_cast<int>(mixed.size()));
  sender.copied();
  EXPECT_TRUE(sender.wait()) << SDL_GetError();
  int copied = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) copied += w.shownAt(x, y) == 0xFF204060u;
  EXPECT_EQ(copied, 10 * 10 + 2 * 2);
  EXPECT_EQ(w.shownAt(39, 29), 0xFF204060u);
  EXPECT_EQ(w.shownAt(1, 1), 0xFF204060u);
  EXPECT_EQ(w.shownAt(3, 3), SDL_MapRGB(w.picture->format, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Both, SurfaceSenderModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnItsThread" : "InPlace"; });

}  // namespace
