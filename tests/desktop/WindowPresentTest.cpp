// The window gets the picture from the game's own buffer: only the parts said to have changed,
// the whole of it when the window's surface is new or its content was lost. The display takes
// each present while the next frame is drawn, so every look at the window settles first.
// These run on whichever video driver SDL picks (the dummy one under ctest, X11 by hand).
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "desktop/FrameDrawer.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "desktop/Window.h"
#include "session/GameSession.h"

namespace {

SDL_Color windowShowsAt(desktop::Window& window, int x, int y) {
  window.settle();
  SDL_Surface* s = SDL_GetWindowSurface(window.window());
  const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_Color c{0, 0, 0, 255};
  SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
  return c;
}

// The first pixel where the window shows something else than the picture, as "x,y"; empty
// when it shows the very picture.
std::string firstWindowDifference(desktop::Window& window, SDL_Surface* picture) {
  window.settle();
  SDL_Surface* shown = SDL_GetWindowSurface(window.window());
  if (!shown || shown->w != picture->w || shown->h != picture->h) return "a window surface of another size";
  for (int y = 0; y < picture->h; ++y) {
    const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch);
    const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) {
      Uint8 r1, g1, b1, r2, g2, b2;
      SDL_GetRGB(a[x], shown->format, &r1, &g1, &b1);
      SDL_GetRGB(b[x], picture->format, &r2, &g2, &b2);
      if (r1 != r2 || g1 != g2 || b1 != b2) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return {};
}

void paintWindowPicture(SDL_Surface* picture, Uint8 r, Uint8 g, Uint8 b, const SDL_Rect* area = nullptr) {
  SDL_FillRect(picture, area, SDL_MapRGB(picture->format, r, g, b));
}

// Reads every event so far: the ones that tell of a new size or a wiped window included.
void drainWindowEvents(desktop::Window& window) {
  for (SDL_Event e; window.pollEvent(e);) {
  }
}

// Resizes the window and waits until its surface has the new size (a real display answers
// a resize a moment later).
bool resizeWindowTo(desktop::Window& window, int width, int height) {
  window.settle();
  SDL_SetWindowSize(window.window(), width, height);
  for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 2000; SDL_Delay(5)) {
    drainWindowEvents(window);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    if (w == width && h == height) return true;
  }
  return false;
}

class WindowPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) << error;
    window = desktop::Window::open(kWidth, kHeight, false, error);
    ASSERT_TRUE(window) << error;
  }
  static constexpr int kWidth = 96, kHeight = 160;
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<desktop::Window> window;
};

TEST_F(WindowPresent, SendsOnlyWhatChangedAndAllOfItToANewOrWipedWindow) {
  SDL_Surface* picture = window->beginFrame();
  ASSERT_NE(picture, nullptr);
  paintWindowPicture(picture, 200, 0, 0);
  window->present({});  // the first present sends everything, said changed or not
  EXPECT_EQ(windowShowsAt(*window, kWidth - 1, kHeight - 1).r, 200);

  EXPECT_EQ(window->beginFrame(), picture) << "the same buffer, keeping what was drawn";
  paintWindowPicture(picture, 0, 0, 200);
  window->present({SDL_Rect{8, 8, 10, 10}});
  EXPECT_EQ(windowShowsAt(*window, 10, 10).b, 200) << "inside the changed rectangle";
  EXPECT_EQ(windowShowsAt(*window, 30, 30).r, 200) << "outside it the window keeps the last picture";

  window->present({});
  EXPECT_EQ(windowShowsAt(*window, 30, 30).r, 200) << "nothing changed, nothing sent";
  window->invalidate();
  window->present({});
  EXPECT_EQ(windowShowsAt(*window, 30, 30).b, 200) << "after the window lost its content";
}

// Frame after frame a few rectangles are painted while the last present may still be on its
// way, and only those are presented; the window must show the very picture each time.
TEST_F(WindowPresent, ShowsEachFrameAsDrawnWithOnlyItsChangedRectangles) {
  std::mt19937 random(15);
  auto upTo = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int frame = 0; frame < 60; ++frame) {
    SDL_Surface* picture = window->beginFrame();
    ASSERT_NE(picture, nullptr);
    std::vector<SDL_Rect> changed;
    for (int i = 0, n = 1 + upTo(4); i < n; ++i) {
      SDL_Rect r{upTo(picture->w), upTo(picture->h), 1 + upTo(40), 1 + upTo(40)};
      r.w = std::min(r.w, picture->w - r.x);
      r.h = std::min(r.h, picture->h - r.y);
      paintWindowPicture(picture, static_cast<Uint8>(upTo(256)), static_cast<Uint8>(upTo(256)), static_cast<Uint8>(upTo(256)), &r);
      changed.push_back(r);
    }
    drainWindowEvents(*window);
    window->present(changed);
    if (frame % 7 == 0) {  // between these, frames are drawn with the last one still in flight
      ASSERT_EQ(firstWindowDifference(*window, picture), "") << "frame " << frame;
    }
  }
  EXPECT_EQ(firstWindowDifference(*window, window->beginFrame()), "");
}

// A new size remakes the window's surface, blank: the next present sends the whole picture
// even though the frame says only a corner changed. Resized away and back, the surface is
// remade at the old size, maybe at the old address; it too gets the whole picture.
TEST_F(WindowPresent, ARemadeWindowSurfaceGetsTheWholePicture) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {{"grown", {{kWidth + 40, kHeight + 20}}},
                        {"shrunk", {{kWidth / 2, kHeight / 2}}},
                        {"resized away and back", {{kWidth + 8, kHeight}, {kWidth, kHeight}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* picture = window->beginFrame();
    paintWindowPicture(picture, 10, 120, 30);
    window->invalidate();
    window->present({});
    for (auto [w, h] : c.sizes) ASSERT_TRUE(resizeWindowTo(*window, w, h)) << w << "x" << h;
    picture = window->beginFrame();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->w, c.sizes.back().first);
    ASSERT_EQ(picture->h, c.sizes.back().second);
    paintWindowPicture(picture, 90, 40, 160);  // the new size is drawn whole, as the game does
    window->present({SDL_Rect{0, 0, 4, 4}});
    EXPECT_EQ(firstWindowDifference(*window, picture), "");
    ASSERT_TRUE(resizeWindowTo(*window, kWidth, kHeight));
  }
}

// Frames drawn while the window is hidden are not sent; shown again, the window gets the
// whole picture, the parts changed while hidden included.
TEST_F(WindowPresent, AHiddenWindowGetsTheWholePictureWhenShownAgain) {
  SDL_Surface* picture = window->beginFrame();
  paintWindowPicture(picture, 50, 50, 50);
  window->present({});
  window->settle();
  SDL_HideWindow(window->window());
  drainWindowEvents(*window);
  const SDL_Rect corner{0, 0, 10, 10};
  paintWindowPicture(picture, 250, 250, 0, &corner);
  window->present({corner});
  window->settle();
  SDL_ShowWindow(window->window());
  drainWindowEvents(*window);
  window->present({});
  EXPECT_EQ(windowShowsAt(*window, 5, 5).r, 250);
}

// The window closed straight after a present, with the display maybe still taking it, and
// the game's loop ending on a present: neither hangs nor touches a freed window.
TEST(WindowClose, ClosesAtOnceWithAPresentInFlight) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) << error;
  for (int i = 0; i < 25; ++i) {
    auto window = desktop::Window::open(540, 960, false, error);
    ASSERT_TRUE(window) << error;
    for (int frame = 0; frame <= i % 3; ++frame) {
      SDL_Surface* picture = window->beginFrame();
      ASSERT_NE(picture, nullptr);
      paintWindowPicture(picture, static_cast<Uint8>(i * 9), 0, static_cast<Uint8>(frame * 60));
      window->present({SDL_Rect{0, 0, picture->w, picture->h}});
    }
  }
}

// The real game's frames through the window: a round with taps drawn with only the changed
// tiles and presented with only their rectangles, against the same frames painted whole.
TEST(WindowPresentGame, ShowsTheGamesFramesAsAWholeRepaintDraws) {
  constexpr int width = 270, height = 480;
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) << error;
  auto window = desktop::Window::open(width, height, false, error);
  ASSERT_TRUE(window) << error;
  auto whole = desktop::OffscreenSurface::create(width, height, error);
  ASSERT_TRUE(whole) << error;
  game::SessionOptions options;
  options.resources = WOBBLET_RESOURCES_BUILD;
  options.screenWidth = width;
  options.screenHeight = height;
  game::GameSession session(options);
  engine::Engine& engine = session.engine();
  const auto root = engine.resources().root();
  desktop::FrameDrawer changes(root, 2), wholeDrawer(root, 2);
  wholeDrawer.repaintEverything(true);
  int drawn = 0;
  engine.onDraw = [&] {  // as the game's loop: the picture is asked for as the frame is drawn
    SDL_Surface* picture = window->beginFrame();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->w, width);
    changes.draw(picture, engine);
    wholeDrawer.draw(whole->surface(), engine);
    ++drawn;
  };
  ASSERT_TRUE(session.startRound(1));
  int sent = 0, sentEverything = 0;
  for (int frame = 0; frame < 150; ++frame) {
    if (frame % 40 == 20) engine.input().tapKey(engine::Key::Space);
    session.frame(1.f / 60.f);
    ASSERT_EQ(drawn, frame + 1);
    drainWindowEvents(*window);
    const auto changed = changes.takeChanges();
    sent += !changed.empty();
    sentEverything += changed.size() == 1 && changed[0].w == width && changed[0].h == height;
    window->present(changed);
    ASSERT_EQ(firstWindowDifference(*window, whole->surface()), "") << "frame " << frame;
  }
  EXPECT_GT(sent, sentEverything + 20) << "most frames send only what changed";
  engine.onDraw = nullptr;
}

}  // namespace
