#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "flow/PWGameManager.h"
#include "session/GameSession.h"
#include "support/TempResources.h"
#include "BusyRing.h"

namespace benchtarget {

// An off-screen picture to draw benchmark frames into; SDL stays up while it lives.
struct OffscreenTarget {
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<desktop::OffscreenSurface> surface;
};

// The picture at this size, or none once the benchmark is marked skipped with SDL's reason.
inline std::optional<OffscreenTarget> openOffscreen(benchmark::State& state, int width, int height) {
  std::string error;
  OffscreenTarget target{desktop::SdlSystems::acquire(error), nullptr};
  if (target.sdl) target.surface = desktop::OffscreenSurface::create(width, height, error);
  if (!target.surface) {
    state.SkipWithError(error.c_str());
    return std::nullopt;
  }
  return target;
}

// A session over these resources whose screen is the picture's size.
inline game::SessionOptions screenSized(const testsupport::TempResources& resources, int width, int height) {
  game::SessionOptions options;
  options.resources = resources.root();
  options.screenWidth = width;
  options.screenHeight = height;
  return options;
}

// Frames of 1/60 s until `done`, for ten seconds at most; whether it came.
inline bool runFramesUntil(game::GameSession& session, const std::function<bool()>& done) {
  for (int i = 0; i < 600 && !done(); ++i) session.frame(1.f / 60.f);
  return done();
}

// The menu of a later visit at rest: the launch, the boot's first round, then home, and
// `settleFrames` for the launch logo and the menu's own fade to be over.
inline bool reachTheMenu(game::GameSession& session, int settleFrames) {
  auto& e = session.engine();
  if (!session.launch()) return false;
  if (!runFramesUntil(session, [&] { return e.sceneName() == "PWCore" && e.find<game::PWGameManager>(); })) return false;
  session.frame(1.f / 60.f);
  e.find<game::PWGameManager>()->GoToHome();
  if (!runFramesUntil(session, [&] { return e.sceneName() == "PWMenu"; })) return false;
  for (int i = 0; i < settleFrames; ++i) session.frame(1.f / 60.f);
  return true;
}

// The busy round the drawing benchmarks measure: 30 bits orbiting the ring and 6 waiting,
// ten frames in, on a screen of the picture's size.
struct BusyRound {
  testsupport::TempResources resources;
  std::unique_ptr<game::GameSession> session;
  BusyRound(int width, int height) {
    resources.writeJson("PW/PWPrefabs/Levels/PWBITSL900", benchlevels::busyRing(30, 1.6f, 6));
    session = std::make_unique<game::GameSession>(screenSized(resources, width, height));
    session->startRound(900);
    for (int i = 0; i < 10; ++i) session->frame(1.f / 60.f);
  }
};

}  // namespace benchtarget
