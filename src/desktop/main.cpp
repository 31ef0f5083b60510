#include <iostream>
#include <nlohmann/json.hpp>

#include "session/GameSession.h"
#include "desktop/AutoplayRun.h"
#include "desktop/DesktopSession.h"
#include "desktop/CommandLine.h"
#include "desktop/ControllerHaptics.h"
#include "desktop/DrawnRun.h"
#include "desktop/FrameLoop.h"
#include "desktop/HeadlessRound.h"
#include "desktop/PrintSettings.h"
#include "desktop/SdlAudio.h"
#include "desktop/SdlClipboard.h"
#include "desktop/SdlSystems.h"
#include "desktop/Window.h"
#include "state/ResourceRoot.h"
#include "engine/store/Store.h"
#include "platform/DataFolderLock.h"

namespace {

// The last problem the game has told the player of, so the same line is not said twice.
std::string lastProblem;

void sayProblem(const std::string& line) {
  if (line == lastProblem) return;
  lastProblem = line;
  std::cerr << "wobblet: " << line << "\n";
}

// A player who started the game from a menu has no terminal: a window launch says it in a box.
void sayAlreadyRunning(const desktop::Options& options, const std::string& problem) {
  sayProblem(problem + "; close that game first");
  if (!options.headless && options.frames == 0 && desktop::displayAvailable())
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Wobblet is already running",
                             (problem + "; close that game first.").c_str(), nullptr);
}

game::SessionOptions sessionOptions(const desktop::Options& options, std::shared_ptr<engine::Store> store) {
  return desktop::desktopSessionOptions(options, std::move(store), sayProblem);
}

int playHeadless(const desktop::Options& options, std::shared_ptr<engine::Store> store) {
  game::GameSession game(sessionOptions(options, std::move(store)));
  desktop::provideCameraRender(game);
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
  desktop::provideCameraRender(game);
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

  if (options->printSettings) return desktop::printStoredSettings(options->dataDir / "settings.db", std::cout, std::cerr);
  // Held until the game ends: a second game on this folder would overwrite this one's progress.
  const auto folderLock = platform::DataFolderLock::take(options->dataDir);
  if (folderLock.busy) {
    sayAlreadyRunning(*options, folderLock.problem);
    return 1;
  }
  auto store = std::shared_ptr<engine::Store>(engine::Store::open(
      options->dataDir / "settings.db", [](const std::string& line) { std::cerr << line << "\n"; }));
  if (auto problem = game::resourceRootProblem(game::findResourceRoot(options->resources)); !problem.empty()) {
    sayProblem(problem);
    return 1;
  }
  try {
    if (options->frames > 0 || (options->headless && options->exitAfterFirstFrame)) {
      game::GameSession game(sessionOptions(*options, store));
      desktop::provideCameraRender(game);
      return desktop::runDrawnHeadless(game, *options, std::cout);
    }
    if (options->headless) return playHeadless(*options, store);
    return playInWindow(*options, store);
  } catch (const std::exception& e) {
    sayProblem(e.what());
    return 1;
  }
}
