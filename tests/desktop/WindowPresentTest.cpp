// The game draws on the window's own surface and the display gets only the parts said to
// have changed, the whole of it when the window's surface is new or its content was lost. The
// display takes each present while the next frame is updated and written down, so painting
// waits for it first, and every look at the window settles first. A stand-in display keeps
// what it was handed, slowly, and notes any present whose pixels changed while it took them.
// These run on whichever video driver SDL picks (the dummy one under ctest, X11 by hand).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "desktop/FrameDrawer.h"
#include "desktop/FrameLoop.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "desktop/Window.h"
#include "session/GameSession.h"

namespace {

Uint32 rgbAt(const SDL_Surface* s, int x, int y) {
  const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b;
}

// Stands in for the screen: SDL's own present first (which refuses a surface a resize made
// stale, as on a real display), then the rectangles are taken from the window's surface into
// a picture of its own, as the X server reads them, over a while: a frame painted before the
// display is done shows as a torn present.
class SlowDisplay {
 public:
  desktop::SurfaceSender::Handoff handoff() {
    return [this](SDL_Window* window, const SDL_Rect* rects, int count) { return take(window, rects, count); };
  }
  // What the screen shows at a pixel, as 0xRRGGBB.
  Uint32 at(int x, int y) {
    std::lock_guard<std::mutex> lock(mutex_);
    return x < width_ && y < height_ ? shown_[static_cast<size_t>(y * width_ + x)] : 0xFFFFFFFFu;
  }
  // The first pixel where the screen shows something else than the picture, as "x,y"; empty
  // when it shows the very picture.
  std::string firstDifference(desktop::Window& window, const SDL_Surface* picture) {
    window.settle();
    std::lock_guard<std::mutex> lock(mutex_);
    if (width_ != picture->w || height_ != picture->h) return "a screen of another size";
    for (int y = 0; y < picture->h; ++y)
      for (int x = 0; x < picture->w; ++x)
        if (shown_[static_cast<size_t>(y * width_ + x)] != rgbAt(picture, x, y)) return std::to_string(x) + "," + std::to_string(y);
    return {};
  }
  int torn() {
    std::lock_guard<std::mutex> lock(mutex_);
    return torn_;
  }
  int presents() {
    std::lock_guard<std::mutex> lock(mutex_);
    return presents_;
  }

 private:
  bool take(SDL_Window* window, const SDL_Rect* rects, int count) {
    if (SDL_UpdateWindowSurfaceRects(window, rects, count) != 0) return false;
    const SDL_Surface* s = SDL_GetWindowSurface(window);  // still valid: the very surface just presented
    std::lock_guard<std::mutex> lock(mutex_);
    if (s->w != width_ || s->h != height_) {
      width_ = s->w;
      height_ = s->h;
      shown_.assign(static_cast<size_t>(width_ * height_), 0xFFFFFFFFu);  // a new size shows nothing yet
    }
    for (int i = 0; i < count; ++i) copyIn(s, rects[i]);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    bool changedMeanwhile = false;
    for (int i = 0; i < count; ++i) changedMeanwhile = changedMeanwhile || !stillShows(s, rects[i]);
    torn_ += changedMeanwhile;
    ++presents_;
    return true;
  }
  void copyIn(const SDL_Surface* s, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) shown_[static_cast<size_t>(y * width_ + x)] = rgbAt(s, x, y);
  }
  bool stillShows(const SDL_Surface* s, const SDL_Rect& r) const {
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (shown_[static_cast<size_t>(y * width_ + x)] != rgbAt(s, x, y)) return false;
    return true;
  }

  std::mutex mutex_;
  std::vector<Uint32> shown_;
  int width_ = 0, height_ = 0;
  int torn_ = 0, presents_ = 0;
};

Uint32 rgb(Uint8 r, Uint8 g, Uint8 b) { return static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 | b; }

// Paints the picture as the game does: only once the display is done with the last present.
void paintWindowPicture(desktop::Window& window, SDL_Surface* picture, Uint8 r, Uint8 g, Uint8 b,
                        const SDL_Rect* area = nullptr) {
  window.beforePainting();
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
    window = desktop::Window::open(kWidth, kHeight, false, error, display.handoff());
    ASSERT_TRUE(window) << error;
  }
  void TearDown() override { EXPECT_EQ(display.torn(), 0) << "presents painted over while the display took them"; }
  Uint32 shownAt(int x, int y) {
    window->settle();
    return display.at(x, y);
  }
  static constexpr int kWidth = 96, kHeight = 160;
  std::shared_ptr<desktop::SdlSystems> sdl;
  SlowDisplay display;  // outlives the window, whose present thread hands it frames
  std::unique_ptr<desktop::Window> window;
};

TEST_F(WindowPresent, SendsOnlyWhatChangedAndAllOfItToANewOrWipedWindow) {
  SDL_Surface* picture = window->beginFrame();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(window->pictureKept()) << "a first picture holds no frame yet";
  paintWindowPicture(*window, picture, 200, 0, 0);
  window->present({});  // the first present sends everything, said changed or not
  EXPECT_EQ(shownAt(kWidth - 1, kHeight - 1), rgb(200, 0, 0));

  EXPECT_EQ(window->beginFrame(), picture) << "the same picture, keeping what was drawn";
  EXPECT_TRUE(window->pictureKept());
  paintWindowPicture(*window, picture, 0, 0, 200);
  window->present({SDL_Rect{8, 8, 10, 10}});
  EXPECT_EQ(shownAt(10, 10), rgb(0, 0, 200)) << "inside the changed rectangle";
  EXPECT_EQ(shownAt(30, 30), rgb(200, 0, 0)) << "outside it the screen keeps the last picture";

  window->beginFrame();
  window->present({});
  EXPECT_EQ(shownAt(30, 30), rgb(200, 0, 0)) << "nothing changed, nothing sent";
  window->invalidate();
  window->beginFrame();
  EXPECT_TRUE(window->pictureKept()) << "a wiped screen leaves the picture as it was";
  window->present({});
  EXPECT_EQ(shownAt(30, 30), rgb(0, 0, 200)) << "after the screen lost its content";
}

// Frame after frame a few rectangles are painted while the last present may still be on its
// way to the display, and only those are presented; the screen must show the very picture
// each time, and no present be painted over while the display takes it.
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
      paintWindowPicture(*window, picture, static_cast<Uint8>(upTo(256)), static_cast<Uint8>(upTo(256)),
                         static_cast<Uint8>(upTo(256)), &r);
      changed.push_back(r);
    }
    drainWindowEvents(*window);
    window->present(changed);
    if (frame % 7 == 0) {  // between these, frames are drawn with the last one still in flight
      ASSERT_EQ(display.firstDifference(*window, picture), "") << "frame " << frame;
    }
  }
  EXPECT_EQ(display.firstDifference(*window, window->beginFrame()), "");
  EXPECT_GE(display.presents(), 60);
}

// A new size remakes the window's surface, blank: the picture is new (to be painted whole)
// and the next present sends all of it even though the frame says only a corner changed.
// Resized away and back, the surface is remade at the old size, maybe at the old address; it
// too is new.
TEST_F(WindowPresent, ARemadeWindowSurfaceIsANewPictureSentWhole) {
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
    paintWindowPicture(*window, picture, 10, 120, 30);
    window->invalidate();
    window->present({});
    for (auto [w, h] : c.sizes) ASSERT_TRUE(resizeWindowTo(*window, w, h)) << w << "x" << h;
    picture = window->beginFrame();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(window->pictureKept());
    ASSERT_EQ(picture->w, c.sizes.back().first);
    ASSERT_EQ(picture->h, c.sizes.back().second);
    paintWindowPicture(*window, picture, 90, 40, 160);  // a new picture is drawn whole, as the game does
    window->present({SDL_Rect{0, 0, 4, 4}});
    EXPECT_EQ(display.firstDifference(*window, picture), "");
    ASSERT_TRUE(resizeWindowTo(*window, kWidth, kHeight));
  }
}

// A frame drawn on the window's surface just before the window is resized is lost with the
// surface: nothing of it is sent, and the frame after is a new picture sent whole.
TEST_F(WindowPresent, AFrameDrawnOnASurfaceRemadeBeforeItsPresentIsNotSent) {
  SDL_Surface* picture = window->beginFrame();
  paintWindowPicture(*window, picture, 30, 30, 30);
  window->present({});
  window->settle();
  const int sent = display.presents();
  picture = window->beginFrame();
  paintWindowPicture(*window, picture, 200, 100, 0);
  window->settle();
  SDL_SetWindowSize(window->window(), kWidth + 16, kHeight);
  for (Uint32 start = SDL_GetTicks(); SDL_GetTicks() - start < 2000; SDL_Delay(5)) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    if (w == kWidth + 16) break;
  }
  drainWindowEvents(*window);
  window->present({SDL_Rect{0, 0, 8, 8}});
  window->settle();
  EXPECT_EQ(display.presents(), sent) << "the lost frame was sent";
  picture = window->beginFrame();
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(window->pictureKept());
  EXPECT_EQ(picture->w, kWidth + 16);
  paintWindowPicture(*window, picture, 0, 90, 200);
  window->present({SDL_Rect{0, 0, 8, 8}});
  EXPECT_EQ(display.firstDifference(*window, picture), "");
}

// Frames drawn while the window is hidden are not sent; shown again, the screen gets the
// whole picture, the parts changed while hidden included.
TEST_F(WindowPresent, AHiddenWindowGetsTheWholePictureWhenShownAgain) {
  SDL_Surface* picture = window->beginFrame();
  paintWindowPicture(*window, picture, 50, 50, 50);
  window->present({});
  window->settle();
  SDL_HideWindow(window->window());
  drainWindowEvents(*window);
  const SDL_Rect corner{0, 0, 10, 10};
  picture = window->beginFrame();
  paintWindowPicture(*window, picture, 250, 250, 0, &corner);
  window->present({corner});
  EXPECT_EQ(shownAt(5, 5), rgb(50, 50, 50)) << "sent while hidden";
  SDL_ShowWindow(window->window());
  drainWindowEvents(*window);
  window->beginFrame();
  EXPECT_TRUE(window->pictureKept());
  window->present({});
  EXPECT_EQ(shownAt(5, 5), rgb(250, 250, 0));
}

// The window closed straight after a present, with the display maybe still taking it, and
// the game's loop ending on a present: neither hangs nor touches a freed window.
TEST(WindowClose, ClosesAtOnceWithAPresentInFlight) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) << error;
  for (int i = 0; i < 25; ++i) {
    SlowDisplay display;
    auto window = desktop::Window::open(540, 960, false, error, i % 2 ? display.handoff() : nullptr);
    ASSERT_TRUE(window) << error;
    for (int frame = 0; frame <= i % 3; ++frame) {
      SDL_Surface* picture = window->beginFrame();
      ASSERT_NE(picture, nullptr);
      paintWindowPicture(*window, picture, static_cast<Uint8>(i * 9), 0, static_cast<Uint8>(frame * 60));
      window->present({SDL_Rect{0, 0, picture->w, picture->h}});
    }
  }
}

class WindowPresentGame : public ::testing::Test {
 protected:
  static constexpr int width = 270, height = 480;
  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error)) << error;
    window = desktop::Window::open(width, height, false, error, display.handoff());
    ASSERT_TRUE(window) << error;
    whole = desktop::OffscreenSurface::create(width, height, error);
    ASSERT_TRUE(whole) << error;
    game::SessionOptions options;
    options.resources = WOBBLET_RESOURCES_BUILD;
    options.screenWidth = width;
    options.screenHeight = height;
    session = std::make_unique<game::GameSession>(options);
    const auto root = session->engine().resources().root();
    changes = std::make_unique<desktop::FrameDrawer>(root, 2);
    wholeDrawer = std::make_unique<desktop::FrameDrawer>(root, 2);
    wholeDrawer->repaintEverything(true);
    engine::Engine& engine = session->engine();
    engine.onDraw = [this, &engine] {  // as the game's loop: the picture is asked for as the frame is drawn
      SDL_Surface* picture = desktop::drawOnWindow(*window, *changes, engine, beforePainting);
      ASSERT_NE(picture, nullptr);
      ASSERT_EQ(picture->w, width);
      wholeDrawer->draw(whole->surface(), engine);
      ++drawn;
    };
  }
  void TearDown() override {
    if (session) session->engine().onDraw = nullptr;
  }

  std::shared_ptr<desktop::SdlSystems> sdl;
  SlowDisplay display;  // outlives the window, whose present thread hands it frames
  std::unique_ptr<desktop::Window> window;
  std::unique_ptr<desktop::OffscreenSurface> whole;
  std::unique_ptr<game::GameSession> session;
  std::unique_ptr<desktop::FrameDrawer> changes, wholeDrawer;
  const std::function<void()> beforePainting = [this] { window->beforePainting(); };
  int drawn = 0;
};

// The real game's frames through the window, as the game's loop runs them: a round with taps
// written down while the display takes the last frame, only the changed tiles painted on the
// window's surface and only their rectangles presented, against the same frames painted whole.
TEST_F(WindowPresentGame, ShowsTheGamesFramesAsAWholeRepaintDraws) {
  engine::Engine& engine = session->engine();
  ASSERT_TRUE(session->startRound(1));
  int sent = 0, sentEverything = 0;
  for (int frame = 0; frame < 150; ++frame) {
    if (frame % 40 == 20) engine.input().tapKey(engine::Key::Space);
    session->frame(1.f / 60.f);
    ASSERT_EQ(drawn, frame + 1);
    drainWindowEvents(*window);
    const auto changed = changes->takeChanges();
    sent += !changed.empty();
    sentEverything += changed.size() == 1 && changed[0].w == width && changed[0].h == height;
    window->present(changed);
    if (frame % 5 == 0) {  // between these, frames are written down with the last one in flight
      ASSERT_EQ(display.firstDifference(*window, whole->surface()), "") << "frame " << frame;
    }
  }
  EXPECT_EQ(display.firstDifference(*window, whole->surface()), "");
  EXPECT_GT(sent, sentEverything + 20) << "most frames send only what changed";
  EXPECT_EQ(display.torn(), 0) << "presents painted over while the display took them";
}

// Resized away and back between two frames, the window's surface is remade blank at the old
// size, after a few times at the very address of the one before and with its pixels at the
// same address too: the game's next frame is painted on it whole, not only its changed tiles.
TEST_F(WindowPresentGame, PaintsTheFrameAfterARemadeSurfaceWhole) {
  ASSERT_TRUE(session->startRound(1));
  auto playFrame = [&] {
    session->frame(1.f / 60.f);
    drainWindowEvents(*window);
    window->present(changes->takeChanges());
  };
  for (int frame = 0; frame < 5; ++frame) playFrame();
  for (int detour = 1; detour <= 8; ++detour) {
    ASSERT_TRUE(resizeWindowTo(*window, width + 30, height));
    ASSERT_TRUE(resizeWindowTo(*window, width, height));
    playFrame();
    EXPECT_EQ(display.firstDifference(*window, whole->surface()), "") << "after detour " << detour;
  }
  EXPECT_EQ(drawn, 13);
}

}  // namespace
