#include "desktop/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "desktop/ControllerHaptics.h"
#include "desktop/FrameDrawer.h"
#include "desktop/InputMapper.h"
#include "desktop/Window.h"
#include "desktop/GameStart.h"
#include "autoplay/AutoPlayer.h"

namespace desktop {

namespace {

constexpr float kLongestFrame = 0.1f;  // a stall (window drag, breakpoint) is not game time

// Counts frames and reports them once a second.
struct FpsMeter {
  bool print;
  std::ostream& out;
  Uint64 since = SDL_GetPerformanceCounter();
  int frames = 0;
  void tick() {
    ++frames;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - since) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (elapsed < 1.0) return;
    if (print) out << "fps " << static_cast<int>(frames / elapsed + 0.5) << "\n" << std::flush;
    frames = 0;
    since = now;
  }
};

// Keeps frames at most `fps` a second, sleeping off what is left of each one; a frame that
// ran long starts a new schedule instead of being caught up.
class FramePacer {
 public:
  explicit FramePacer(int fps)
      : period_(fps > 0 ? SDL_GetPerformanceFrequency() / static_cast<Uint64>(fps) : 0), next_(SDL_GetPerformanceCounter()) {}
  void wait() {
    if (period_ == 0) return;
    next_ += period_;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= next_) {
      next_ = now;
      return;
    }
    const Uint64 ms = (next_ - now) * 1000 / SDL_GetPerformanceFrequency();
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }

 private:
  Uint64 period_;
  Uint64 next_;
};

}  // namespace

long long wallClockNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

SDL_Surface* drawOnWindow(Window& window, FrameDrawer& drawer, const engine::Engine& engine,
                          const std::function<void()>& beforePainting) {
  SDL_Surface* picture = window.beginFrame();
  if (!picture) return nullptr;
  if (!window.pictureKept()) drawer.invalidate();
  drawer.draw(picture, engine, beforePainting);
  return picture;
}

int runWindow(game::GameSession& session, Window& window, ControllerHaptics* haptics, const Options& options,
              std::ostream& log) {
  engine::Engine& engine = session.engine();
  FrameDrawer drawer(engine.resources().root(), WorkCrew::helpersForThisMachine());
  InputMapper input(engine.input());
  int width = 0, height = 0;
  input.overlay = [&](float x, float y) {
    auto* ads = FrameDrawer::houseAds(engine);
    return ads && AdDrawer::press(*ads, x, y, width, height);
  };
  drawer.repaintEverything(options.fullRepaint);
  // The display takes the last present beside the game's update and the writing down of
  // the next frame: the frame waits for it only before it paints the picture.
  const std::function<void()> beforePainting = [&] { window.beforePainting(); };
  engine.onDraw = [&] { drawOnWindow(window, drawer, engine, beforePainting); };
  bool firstRoundFrameSaid = false;
  if (!startGame(session, options)) {
    log << "the game cannot be started: its first scene is missing\n";
    return 1;
  }
  std::optional<autoplay::AutoPlayer> autoplay;
  if (options.autoplay) autoplay.emplace(autoplay::loadSolutions(engine.resources().root() / "Levels/solutions.json"));
  FpsMeter fps{options.printFps || options.log, log};
  // However the loop ends, a thrown error included, the window is left with nothing in flight:
  // what comes after (a message box on it, closing it) may call SDL on it at once.
  struct SettleOnExit {
    Window& window;
    ~SettleOnExit() { window.settle(); }
  } settleOnExit{window};
  FramePacer pacer(window.frameRateCap());
  Uint64 last = SDL_GetPerformanceCounter();
  // Events are read after the frame is drawn: the last present is taken by the display while
  // the frame is updated and written down, and reading events waits for it (see
  // Window::pollEvent).
  for (bool running = true; running;) {
    int pointWidth = 0, pointHeight = 0;
    window.pixelSize(width, height);
    window.pointSize(pointWidth, pointHeight);
    input.setScreen(width, height, pointWidth, pointHeight);
    engine.screenWidth = width;
    engine.screenHeight = height;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = std::min(kLongestFrame, static_cast<float>(static_cast<double>(now - last) /
                                                                static_cast<double>(SDL_GetPerformanceFrequency())));
    last = now;
    if (autoplay) autoplay->beforeFrame(engine);
    session.frame(dt);
    SDL_Event event;
    while (window.pollEvent(event)) {
      if (haptics) haptics->handleEvent(event);
      running = input.handle(event) && running;
    }
    window.present(drawer.takeChanges());
    if (haptics) haptics->poll();
    fps.tick();
    const bool inRound = roundHasStarted(engine);
    if (options.printFirstFrame && inRound && !firstRoundFrameSaid) {
      window.settle();  // on screen, not just on its way
      log << "first round frame at " << wallClockNanoseconds() << " ns\n" << std::flush;
      firstRoundFrameSaid = true;
    }
    if (options.exitAfterFirstFrame && inRound) break;
    pacer.wait();
  }
  engine.onDraw = nullptr;
  return 0;
}

}  // namespace desktop
