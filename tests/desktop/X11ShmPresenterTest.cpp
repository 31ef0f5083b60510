// On X11 the game's picture is an image shared with the X server, handed over from the main
// thread. What the server shows is read back from it and compared with the picture: every
// changed rectangle must reach the screen, a new or wiped window gets everything, and frames
// painted while a present may still be in flight never spoil it. Skipped on any other video
// driver (ctest runs the dummy one; run by hand with DISPLAY set and SDL_VIDEODRIVER=x11).
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "desktop/FrameDrawer.h"
#include "desktop/FrameLoop.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "desktop/Window.h"
#include "desktop/X11ShmPresenter.h"
#include "session/GameSession.h"

namespace {

Uint32 rgbOf(const SDL_Surface* s, int x, int y) {
  const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

// The first pixel, as "x,y", where the window on the X server shows something else than
// `picture`; empty when it shows the very picture.
std::string firstOnScreenDifference(SDL_Window* window, const SDL_Surface* picture) {
  SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shown) return "no picture to read into";
  std::string at;
  if (!desktop::readX11Window(window, shown)) at = "the window cannot be read back";
  for (int y = 0; at.empty() && y < picture->h; ++y)
    for (int x = 0; at.empty() && x < picture->w; ++x)
      if (rgbOf(shown, x, y) != rgbOf(picture, x, y)) at = std::to_string(x) + "," + std::to_string(y);
  SDL_FreeSurface(shown);
  return at;
}

bool onX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

void paint(desktop::WindowPresenter& presenter, SDL_Surface* picture, Uint8 r, Uint8 g, Uint8 b, const SDL_Rect* area = nullptr) {
  presenter.beforePainting();
  SDL_FillRect(picture, area, SDL_MapRGB(picture->format, r, g, b));
}

class X11ShmPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) << error;
    if (!onX11()) GTEST_SKIP() << "not on X11";
    window = SDL_CreateWindow("x11 present", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    presenter = desktop::openX11ShmPresenter(window);
    ASSERT_TRUE(presenter) << "the X server shares no memory with the game";
  }
  void TearDown() override {
    presenter.reset();
    if (window) SDL_DestroyWindow(window);
  }
  // Reads every event so far, with nothing in flight, as the game's loop does.
  void drainEvents() {
    presenter->settle();
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
  }
  std::string shows(const SDL_Surface* picture) {
    presenter->settle();
    return firstOnScreenDifference(window, picture);
  }
  bool resizeTo(int width, int height) {
    presenter->settle();
    SDL_SetWindowSize(window, width, height);
    for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 2000; SDL_Delay(5)) {
      drainEvents();
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(window, &w, &h);
      if (w == width && h == height) return true;
    }
    return false;
  }
  static constexpr int kWidth = 96, kHeight = 160;
  std::shared_ptr<desktop::SdlSystems> sdl;
  SDL_Window* window = nullptr;
  std::unique_ptr<desktop::WindowPresenter> presenter;
};

TEST_F(X11ShmPresent, SendsWhatChangedAndAllOfItToANewOrWipedWindow) {
  SDL_Surface* picture = presenter->beginFrame();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(presenter->pictureKept()) << "a first picture holds no frame yet";
  paint(*presenter, picture, 200, 0, 0);
  presenter->present({});  // the first present sends everything, said changed or not
  EXPECT_EQ(shows(picture), "");

  EXPECT_EQ(presenter->beginFrame(), picture);
  EXPECT_TRUE(presenter->pictureKept());
  paint(*presenter, picture, 0, 0, 200, nullptr);
  const SDL_Rect changed{8, 8, 10, 10};
  presenter->present({changed});
  SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(expected, nullptr, SDL_MapRGB(expected->format, 200, 0, 0));
  SDL_Rect inside = changed;
  SDL_FillRect(expected, &inside, SDL_MapRGB(expected->format, 0, 0, 200));
  EXPECT_EQ(shows(expected), "") << "only the changed rectangle is new on the screen";
  SDL_FreeSurface(expected);

  presenter->invalidate();
  presenter->beginFrame();
  presenter->present({});
  EXPECT_EQ(shows(picture), "") << "after the screen lost its content, all of it";
}

// Frame after frame a few rectangles are painted, each frame only once the last present is
// taken, and only they are presented; between checks frames follow with one in flight.
TEST_F(X11ShmPresent, ShowsEachFrameAsDrawnWithOnlyItsChangedRectangles) {
  std::mt19937 random(15);
  auto upTo = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  SDL_Surface* picture = nullptr;
  for (int frame = 0; frame < 80; ++frame) {
    picture = presenter->beginFrame();
    ASSERT_NE(picture, nullptr);
    std::vector<SDL_Rect> changed;
    for (int i = 0, n = 1 + upTo(4); i < n; ++i) {
      SDL_Rect r{upTo(picture->w), upTo(picture->h), 1 + upTo(40), 1 + upTo(40)};
      r.w = std::min(r.w, picture->w - r.x);
      r.h = std::min(r.h, picture->h - r.y);
      paint(*presenter, picture, static_cast<Uint8>(upTo(256)), static_cast<Uint8>(upTo(256)), static_cast<Uint8>(upTo(256)), &r);
      changed.push_back(r);
    }
    if (frame == 0) changed.clear();  // sent whole all the same
    drainEvents();
    presenter->present(changed);
    if (frame % 9 == 0) {
      ASSERT_EQ(shows(picture), "") << "frame " << frame;
    }
  }
  EXPECT_EQ(shows(picture), "");
}

// A new size is a new picture, to be painted whole and sent whole; a hidden window is sent
// nothing, and the whole picture once it shows again.
TEST_F(X11ShmPresent, ANewSizeOrAHiddenWindowIsSentWholeAfterwards) {
  SDL_Surface* picture = presenter->beginFrame();
  paint(*presenter, picture, 10, 120, 30);
  presenter->present({});
  for (auto [w, h] : {std::pair{kWidth + 40, kHeight + 20}, std::pair{kWidth / 2, kHeight / 2}}) {
    ASSERT_TRUE(resizeTo(w, h)) << w << "x" << h;
    picture = presenter->beginFrame();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(presenter->pictureKept());
    ASSERT_EQ(picture->w, w);
    ASSERT_EQ(picture->h, h);
    paint(*presenter, picture, static_cast<Uint8>(w), 40, 160);
    presenter->present({SDL_Rect{0, 0, 4, 4}});
    EXPECT_EQ(shows(picture), "") << w << "x" << h;
  }

  SDL_HideWindow(window);
  drainEvents();
  picture = presenter->beginFrame();
  const SDL_Rect corner{0, 0, 10, 10};
  paint(*presenter, picture, 250, 250, 0, &corner);
  presenter->present({corner});
  SDL_ShowWindow(window);
  drainEvents();
  presenter->beginFrame();
  EXPECT_TRUE(presenter->pictureKept());
  presenter->present({});
  EXPECT_EQ(shows(picture), "");
}

// The server refuses to read back a window that is not wholly on the screen: the read says
// so, and the run goes on.
TEST_F(X11ShmPresent, AWindowPartlyOffTheScreenCannotBeReadBack) {
  SDL_Surface* picture = presenter->beginFrame();
  paint(*presenter, picture, 0, 90, 0);
  presenter->present({});
  EXPECT_EQ(shows(picture), "");
  SDL_DisplayMode screen;
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &screen), 0) << SDL_GetError();
  SDL_SetWindowPosition(window, screen.w - kWidth / 2, 0);
  drainEvents();
  EXPECT_EQ(shows(picture), "the window cannot be read back");
}

// The real game's frames through a window as the game's loop runs them, only the changed
// tiles painted and presented, against the same frames painted whole.
TEST(X11ShmPresentGame, ShowsTheGamesFramesAsAWholeRepaintDraws) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) << error;
  if (!onX11()) GTEST_SKIP() << "not on X11";
  constexpr int width = 270, height = 480;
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
  desktop::FrameDrawer changes(engine.resources().root(), 2), wholeDrawer(engine.resources().root(), 2);
  wholeDrawer.repaintEverything(true);
  const std::function<void()> beforePainting = [&] { window->beforePainting(); };
  engine.onDraw = [&] {
    desktop::drawOnWindow(*window, changes, engine, beforePainting);
    wholeDrawer.draw(whole->surface(), engine);
  };
  ASSERT_TRUE(session.startRound(1));
  for (int frame = 0; frame < 120; ++frame) {
    if (frame % 40 == 20) engine.input().tapKey(engine::Key::Space);
    session.frame(1.f / 60.f);
    for (SDL_Event e; window->pollEvent(e);) {
    }
    window->present(changes.takeChanges());
    if (frame % 10 == 0) {
      window->settle();
      ASSERT_EQ(firstOnScreenDifference(window->window(), whole->surface()), "") << "frame " << frame;
    }
  }
  engine.onDraw = nullptr;
}

}  // namespace
