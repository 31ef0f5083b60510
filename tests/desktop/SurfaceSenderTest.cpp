// The present's own thread, and the same work done in place where no thread can be had: the
// rectangles handed to the display cut to the window's surface, the present waited for in
// full before anything may paint again, and a window that refuses the present said so.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "desktop/SdlSystems.h"
#include "desktop/SurfaceSender.h"

namespace {

struct SenderWindow {
  std::shared_ptr<desktop::SdlSystems> sdl;
  SDL_Window* window = nullptr;
  explicit SenderWindow(int width, int height) {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    if (!sdl || !sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) return;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("sender", 0, 0, width, height, 0);
  }
  ~SenderWindow() {
    if (window) SDL_DestroyWindow(window);
  }
};

// What a stand-in display was handed, present by present.
struct HandedRects {
  std::vector<std::vector<SDL_Rect>> presents;
  desktop::SurfaceSender::Handoff handoff() {
    return [this](SDL_Window*, const SDL_Rect* rects, int count) {
      presents.emplace_back(rects, rects + count);
      return true;
    };
  }
};

bool sameRects(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SDL_RectEquals(&a[i], &b[i])) return false;
  return true;
}

class SurfaceSenderModes : public ::testing::TestWithParam<bool> {};

// Rectangles inside the surface go as they are, ones reaching past it are cut to it, empty
// ones and ones wholly outside are left out; with nothing left nothing is sent (and nothing
// waited on for ever).
TEST_P(SurfaceSenderModes, HandsTheDisplayTheRectanglesCutToTheSurface) {
  SenderWindow w(40, 30);
  ASSERT_TRUE(w.window) << SDL_GetError();
  SDL_Surface* screen = SDL_GetWindowSurface(w.window);
  ASSERT_NE(screen, nullptr);
  HandedRects display;
  desktop::SurfaceSender sender(w.window, GetParam(), display.handoff());
  struct Case {
    const char* what;
    std::vector<SDL_Rect> given, handed;
  };
  const Case cases[] = {
      {"inside", {{0, 0, 40, 7}, {10, 20, 1, 1}}, {{0, 0, 40, 7}, {10, 20, 1, 1}}},
      {"past the edges", {{30, 20, 25, 25}, {-4, -4, 6, 6}}, {{30, 20, 10, 10}, {0, 0, 2, 2}}},
      {"some empty", {{3, 3, 0, 5}, {5, 5, 4, 4}, {50, 50, 4, 4}}, {{5, 5, 4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display.presents.clear();
    sender.send(screen, c.given.data(), static_cast<int>(c.given.size()));
    EXPECT_TRUE(sender.inFlight());
    EXPECT_TRUE(sender.wait());
    EXPECT_FALSE(sender.inFlight());
    ASSERT_EQ(display.presents.size(), 1u);
    EXPECT_TRUE(sameRects(display.presents[0], c.handed));
  }
  display.presents.clear();
  const std::vector<SDL_Rect> nothing{{5, 5, 10, 0}, {0, 0, 0, 0}, {50, 50, 4, 4}};
  sender.send(screen, nothing.data(), static_cast<int>(nothing.size()));
  EXPECT_FALSE(sender.inFlight());
  EXPECT_TRUE(sender.wait());
  EXPECT_TRUE(display.presents.empty());
}

// The window's surface may be painted on again only once the display is done with it: wait()
// returns after the handoff has, however long the display takes; a new send waits for the
// one in flight first.
TEST_P(SurfaceSenderModes, WaitReturnsOnlyOnceTheDisplayIsDone) {
  SenderWindow w(16, 16);
  ASSERT_TRUE(w.window) << SDL_GetError();
  SDL_Surface* screen = SDL_GetWindowSurface(w.window);
  std::atomic<int> busy{0}, overlapped{0}, done{0};
  desktop::SurfaceSender sender(w.window, GetParam(), [&](SDL_Window*, const SDL_Rect*, int) {
    overlapped += busy.fetch_add(1) != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    busy.fetch_sub(1);
    ++done;
    return true;
  });
  const SDL_Rect all{0, 0, 16, 16};
  for (int i = 1; i <= 4; ++i) {
    sender.send(screen, &all, 1);
    sender.send(screen, &all, 1);
    EXPECT_GE(done.load(), 2 * i - 1) << "the second send waited for the first";
    sender.wait();
    EXPECT_EQ(done.load(), 2 * i);
  }
  EXPECT_EQ(overlapped.load(), 0);
}

// SDL refuses a present to a surface a resize made stale; the sender says so, and goes on
// sending once the new surface is fetched.
TEST_P(SurfaceSenderModes, SaysWhenTheWindowRefusedAPresent) {
  SenderWindow w(64, 64);
  ASSERT_TRUE(w.window) << SDL_GetError();
  desktop::SurfaceSender sender(w.window, GetParam());
  SDL_Surface* screen = SDL_GetWindowSurface(w.window);
  const SDL_Rect all{0, 0, 64, 64};
  SDL_SetWindowSize(w.window, 64, 80);
  sender.send(screen, &all, 1);  // still the old surface: SDL frees it only when asked anew
  EXPECT_FALSE(sender.wait());
  SDL_SetWindowSize(w.window, 64, 64);
  screen = SDL_GetWindowSurface(w.window);
  sender.send(screen, &all, 1);
  EXPECT_TRUE(sender.wait());
  EXPECT_TRUE(sender.wait()) << "nothing in flight: nothing refused";
}

INSTANTIATE_TEST_SUITE_P(Both, SurfaceSenderModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnItsThread" : "InPlace"; });

}  // namespace
