#include <iostream>
#include <nlohmann/json.hpp>

#include "session/GameSession.h"
#include "desktop/AutoplayRun.h"
#include "desktop/CameraRender.h"
#include "desktop/CommandLine.h"
#include "desktop/ControllerHaptics.h"
#include "desktop/DrawnRun.h"
#include "desktop/FrameLoop.h"
#include "desktop/HeadlessRound.h"
#include "desktop/LocalBoards.h"
#include "desktop/SdlAudio.h"
#include "desktop/SdlClipboard.h"
#include "desktop/SdlSystems.h"
#include "desktop/Window.h"
#include "state/ResourceRoot.h"
#include "engine/store/Store.h"
#include "platform/FfmpegVideo.h"

namespace {

// The last problem the game has told the player of, so the same line is not said twice.
std::string lastProblem;

void sayProblem(const std::string& line) {
  if (line == lastProblem) return;
  lastProblem = line;
  std::cerr << "wobblet: " << line << "\n";
}

game::SessionOptions sessionOptions(const desktop::Options& options, std::shared_ptr<engine::Store> store) {
  game::SessionOptions session;
  session.resources = game::findResourceRoot(options.resources);
  session.onProblem = sayProblem;
  session.store = std::move(store);
  session.debug = options.debug;
  session.log = options.log;
  session.screenWidth = options.width;
  session.screenHeight = options.height;
  session.platform = options.platform;
  session.browser = std::make_shared<platform::XdgBrowser>();
  session.reachability = std::make_shared<platform::InterfaceReachability>();
  session.analytics = std::make_shared<platform::FileAnalytics>(options.dataDir / "analytics.jsonl");
  session.http = std::make_shared<platform::CurlHttpClient>();
  session.video = std::make_shared<platform::FfmpegVideo>();
  session.gameServices = desktop::makeLocalBoards(options.dataDir, session.resources);
  session.clipboard = std::make_shared<desktop::SdlClipboard>();
  session.shareSheet = std::make_shared<platform::FolderShareSheet>(options.dataDir, session.clipboard);
  session.configUrl = options.configUrl;
  session.houseAds = true;
  session.dataDir = options.dataDir;
  return session;
}

// The screenshot of a share is the camera's view drawn by the front end's own rasteriser.
void provideCameraRender(game::GameSession& game) {
  game.engine().services().provide<platform::CameraCapture>(std::make_shared<desktop::CameraRender>(game.engine()));
}

int playHeadless(const desktop::Options& options, std::shared_ptr<engine::Store> store) {
  game::GameSession game(sessionOptions(options, std::move(store)));
  provideCameraRender(game);
  if (options.autoplay) return desktop::playAutoplayRounds(game, options, std::cout);
  return desktop::playHeadlessRound(game, options, std::cout);
}

// The window when there is a display; otherwise one line saying so, and the headless round.
int playInWindow(const desktop::Options& options, std::shared_ptr<engine::Store> store) {
  std::string error = "DISPLAY and WAYLAND_DISPLAY are not set";
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::unique_ptr<desktop::Window> window;
  if (desktop::displayAvailable() && (sdl = desktop::SdlSystems::acquire(error)) &&
      sdl->start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error))
    window = desktop::Window::open(options.width, options.height, !options.noVsync, error);
  if (!window) {
    // Scripted taps keep their round; otherwise the auto-player plays on.
    desktop::Options headless = options;
    headless.autoplay = options.taps.empty();
    std::cout << "wobblet: no display (" << error << "); playing headless" << (headless.autoplay ? " with --autoplay" : "")
              << "\n";
    return playHeadless(headless, std::move(store));
  }
  game::SessionOptions session = sessionOptions(options, std::move(store));
  std::string padError;
  auto haptics = std::make_shared<desktop::ControllerHaptics>();
  if (sdl->start(SDL_INIT_GAMECONTROLLER, padError)) haptics->openFirstController();
  session.haptics = haptics;
  // Last of SDL's subsystems, on a thread of its own: the first frame does not wait for it.
  session.audio = desktop::SdlAudio::openInBackground(
      session.resources, [](const std::string& why) { std::cerr << "wobblet: no sound (" + why + ")\n"; });
  game::GameSession game(session);
  provideCameraRender(game);
  try {
    return desktop::runWindow(game, *window, haptics.get(), options, std::cerr);
  } catch (const std::exception& e) {
    // The player may have no terminal: the window says it before the game quits.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wobblet cannot go on", e.what(), window->window());
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = desktop::parseCommandLine(argc, argv, exitCode);
  if (!options) return exitCode;

  auto store = std::shared_ptr<engine::Store>(engine::Store::open(
      options->dataDir / "settings.db", [](const std::string& line) { std::cerr << line << "\n"; }));
  if (options->printSettings) {
    std::cout << store->toJson().dump(2) << "\n";
    return 0;
  }
  if (auto problem = game::resourceRootProblem(game::findResourceRoot(options->resources)); !problem.empty()) {
    sayProblem(problem);
    return 1;
  }
  try {
    if (options->frames > 0 || (options->headless && options->exitAfterFirstFrame)) {
      game::GameSession game(sessionOptions(*options, store));
      provideCameraRender(game);
      return desktop::runDrawnHeadless(game, *options, std::cout);
    }
    if (options->headless) return playHeadless(*options, store);
    return playInWindow(*options, store);
  } catch (const std::exception& e) {
    sayProblem(e.what());
    return 1;
  }
}
