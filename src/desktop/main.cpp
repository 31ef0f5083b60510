#include <iostream>

#include "app/GameSession.h"
#include "desktop/CommandLine.h"
#include "desktop/DrawnRun.h"
#include "desktop/HeadlessRound.h"
#include "engine/store/Store.h"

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
  try {
    game::SessionOptions session;
    session.resources = engine::findResourceRoot(options->resources);
    session.store = store;
    session.debug = options->debug;
    session.log = options->log;
    session.screenWidth = options->width;
    session.screenHeight = options->height;
    game::GameSession game(session);
    if (options->frames > 0 || options->exitAfterFirstFrame) return desktop::runDrawnHeadless(game, *options, std::cout);
    if (!options->headless) std::cout << "wobblet: no window yet; playing headless\n";
    return desktop::playHeadlessRound(game, *options, std::cout);
  } catch (const std::exception& e) {
    std::cerr << "wobblet: " << e.what() << "\n";
    return 1;
  }
}
