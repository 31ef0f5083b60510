#include "desktop/DrawnRun.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "desktop/FrameDrawer.h"
#include "desktop/FrameLoop.h"
#include "desktop/GameStart.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "platform/RemoteConfig.h"
#include "round/TapScript.h"

namespace desktop {

namespace {

std::filesystem::path frameFile(const std::filesystem::path& folder, int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", frame);
  return folder / name;
}

// A scripted finger: down at the start, along the line in steps, up at the end.
void feedDrag(engine::Engine& engine, const Options::ScriptedDrag& d, int height, float dt) {
  constexpr int kDragFinger = 8;
  const double now = engine.time().time;
  if (now + dt / 2 < d.at || now - dt / 2 > d.at + d.seconds) return;
  const float t = std::clamp(static_cast<float>((now - d.at) / d.seconds), 0.f, 1.f);
  const glm::vec2 at{d.x1 + (d.x2 - d.x1) * t, static_cast<float>(height) - (d.y1 + (d.y2 - d.y1) * t)};
  if (std::abs(now - d.at) < dt / 2) engine.input().pressTouch(kDragFinger, at);
  else engine.input().moveTouch(kDragFinger, at);
  if (std::abs(now - (d.at + d.seconds)) < dt / 2) engine.input().releaseTouch(kDragFinger);
}

// Frames drawn off-screen keep to game time: a configuration fetch out to the server holds the
// clock until its answer is in (within the request's own time limit), so a busy machine draws
// the same frames as an idle one.
void holdForTheServer(engine::Engine& engine) {
  constexpr double kLongestServerWait = 20.0;
  if (auto* remote = engine.services().get<platform::RemoteConfig>()) remote->waitForServer(kLongestServerWait);
}

}  // namespace

int runDrawnHeadless(game::GameSession& session, const Options& options, std::ostream& out) {
  std::string error;
  auto sdl = SdlSystems::acquire(error);
  auto surface = sdl ? OffscreenSurface::create(options.width, options.height, error) : nullptr;
  if (!surface) {
    out << "cannot draw off-screen: " << error << "\n";
    return 1;
  }
  engine::Engine& engine = session.engine();
  engine.screenWidth = options.width;
  engine.screenHeight = options.height;
  FrameDrawer drawer(engine.resources().root(), WorkCrew::helpersForThisMachine());
  drawer.repaintEverything(options.fullRepaint);
  engine.onDraw = [&] { drawer.draw(surface->surface(), engine); };
  if (!startGame(session, options)) {
    out << "the game cannot be started: its first scene is missing\n";
    return 1;
  }
  const float dt = 1.f / options.fps;
  // From the launch scene a round begins a few frames in, once the boot has pressed Play.
  constexpr int kFramesToFirstRound = 600;
  const int frames = options.exitAfterFirstFrame ? kFramesToFirstRound : options.frames;
  game::TapScript taps(options.taps);  // counted from the first round only
  int written = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    taps.tapIfDue(engine);
    for (auto& t : options.touches)
      if (std::abs(engine.time().time - t.at) < dt / 2) {
        auto* ads = FrameDrawer::houseAds(engine);
        if (ads && AdDrawer::press(*ads, t.x, t.y, options.width, options.height)) continue;
        const glm::vec2 at{t.x, static_cast<float>(options.height) - t.y};
        engine.input().pressTouch(7, at);
        engine.input().releaseTouch(7);
      }
    for (auto& d : options.drags) feedDrag(engine, d, options.height, dt);
    holdForTheServer(engine);
    session.frame(dt);
    if (!taps.begun() && roundHasStarted(engine)) {
      if (options.printFirstFrame) out << "first round frame at " << wallClockNanoseconds() << " ns\n" << std::flush;
      if (!options.taps.empty()) taps.begin(engine);  // the round starts with its first frame
      else taps.begin(engine.time().time);  // no script: the player's own touches play it
      if (options.exitAfterFirstFrame) break;
    }
    if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) {
      if (!writePng(surface->surface(), frameFile(options.out, frame), error)) {
        out << "cannot write a frame: " << error << "\n";
        return 1;
      }
      ++written;
    }
  }
  engine.onDraw = nullptr;
  if (written > 0) out << "wrote " << written << " frames to " << options.out.string() << "\n";
  return 0;
}

}  // namespace desktop
