// Makes the game's video clips from its own drawing: the tutorial is a real round of level 1
// played by the solver's player, with a fingertip at every tap; the pass and fail clips are
// the ends of rounds that pass or fail. Each is encoded by the ffmpeg program into
// resources/Videos/PWApp.
#include <iostream>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "desktop/FrameDrawer.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "desktop/WorkCrew.h"
#include "engine/Engine.h"
#include "flow/PWGameManager.h"
#include "round/BitHelper.h"
#include "session/GameSession.h"
#include "video/ClipEncoder.h"
#include "video/TapPointer.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFps = 30;
constexpr double kAfterOutcome = 2.5;
// Where the fingertip lands: low in the middle, where a thumb taps.
constexpr float kTapX = kWidth * 0.5f;
constexpr float kTapY = kHeight * 0.78f;

struct Clip {
  std::string name;
  int level;
  std::vector<double> taps;  // empty: the solver's player plays
  bool wholeRound;           // else from half a second before the last tap
};

// One frame of a played round: seconds since the round's first frame and the taps so far.
using FrameFn = std::function<void(double, const std::vector<double>&)>;

// Plays the clip's round to kAfterOutcome past its outcome, drawing each frame when asked.
bool play(const std::filesystem::path& resources, const Clip& clip, SDL_Surface* target, const FrameFn& onFrame) {
  game::SessionOptions options;
  options.resources = resources;
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  game::GameSession session(options);
  engine::Engine& engine = session.engine();
  desktop::FrameDrawer drawer(resources, desktop::WorkCrew::helpersForThisMachine());
  if (target) engine.onDraw = [&] { drawer.draw(target, engine); };
  if (!session.startRound(clip.level)) {
    std::cerr << "cannot start level " << clip.level << "\n";
    return false;
  }
  autoplay::AutoPlayer player(autoplay::loadSolutions(resources / "Levels/solutions.json"));
  double start = -1.0, over = -1.0;
  std::vector<double> done;
  for (int frame = 0; frame < kFps * 90; ++frame) {
    const double now = start < 0.0 ? 0.0 : engine.time().time - start;
    if (clip.taps.empty()) {
      player.beforeFrame(engine);
    } else if (start >= 0.0 && done.size() < clip.taps.size() && now + 1e-9 >= clip.taps[done.size()]) {
      engine.input().tapKey(engine::Key::Space);
      done.push_back(clip.taps[done.size()]);
    }
    session.frame(1.f / kFps);
    auto round = engine.find<game::BitHelper>();
    if (start < 0.0 && round && round->hasStarted()) start = engine.time().time;
    if (start < 0.0) continue;
    if (clip.taps.empty()) {
      const auto planned = player.tapsThisRound();
      done.assign(planned.begin(), planned.end());
    }
    onFrame(engine.time().time - start, done);
    auto gm = engine.find<game::PWGameManager>();
    if (over < 0.0 && gm && gm->GameOver) over = engine.time().time;
    if (over >= 0.0 && engine.time().time - over >= kAfterOutcome) {
      engine.onDraw = nullptr;
      return true;
    }
  }
  engine.onDraw = nullptr;
  std::cerr << clip.name << ": the round did not end (started " << (start >= 0.0) << ", taps " << done.size() << ")\n";
  return false;
}

bool make(const std::filesystem::path& resources, const Clip& clip) {
  // A first pass finds the last tap, so the short clips can start just before it.
  double lastTap = 0.0;
  if (!play(resources, clip, nullptr, [&](double, const std::vector<double>& taps) {
        if (!taps.empty()) lastTap = taps.back();
      }))
    return false;
  const double from = clip.wholeRound ? 0.0 : std::max(0.0, lastTap - 0.5);
  std::string error;
  auto surface = desktop::OffscreenSurface::create(kWidth, kHeight, error);
  if (!surface) return false;
  clips::ClipEncoder encoder(resources / "Videos/PWApp" / (clip.name + ".mp4"), kWidth, kHeight, kFps);
  if (!encoder.ok()) {
    std::cerr << "cannot start ffmpeg\n";
    return false;
  }
  const bool played = play(resources, clip, surface->surface(), [&](double t, const std::vector<double>& taps) {
    if (t < from) return;
    // The solver's taps are known in advance; show the finger only for the ones it makes.
    for (double tap : taps)
      if (tap <= t + clips::TapPointer::kLead)
        clips::TapPointer::draw(surface->surface(), kTapX, kTapY, static_cast<float>(t - tap));
    encoder.add(surface->surface());
  });
  return played && encoder.finish();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path resources = argc > 1 ? argv[1] : WOBBLET_SOURCE_DIR "/resources";
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  if (!sdl) {
    std::cerr << "cannot start SDL: " << error << "\n";
    return 1;
  }
  const std::vector<Clip> all = {
      {"ATutVid", 1, {}, true},
      {"PassVid1", 2, {}, false},
      {"PassVid2", 4, {}, false},
      {"PassVid3", 7, {}, false},
      {"FailVid1", 1, {0.6, 0.62}, true},
      {"FailVid2", 3, {0.5, 0.9, 0.92}, true},
      {"FailVid3", 5, {0.4, 0.8, 1.2, 1.21}, true},
  };
  int failures = 0;
  for (const Clip& clip : all) {
    const bool ok = make(resources, clip);
    std::cout << clip.name << (ok ? " written" : " FAILED") << "\n";
    failures += ok ? 0 : 1;
  }
  return failures == 0 ? 0 : 1;
}
