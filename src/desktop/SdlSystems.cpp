/*
 * Shares one running SDL and SDL_ttf among its holders: acquire() hands out the live instance or
 * starts a new one under the gate.
 */
#include "desktop/SdlSystems.h"

#include <SDL_ttf.h>

#include <mutex>

namespace desktop {

namespace {
std::mutex gate;
// Weak, so that this global does not itself keep SDL running.
std::weak_ptr<SdlSystems> current;
}  // namespace

std::shared_ptr<SdlSystems> SdlSystems::acquire(std::string& error) {
  std::lock_guard lock(gate);
  if (auto running = current.lock()) return running;
  if (SDL_Init(0) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = TTF_GetError();
    // No object exists yet whose destructor would undo SDL_Init.
    SDL_Quit();
    return nullptr;
  }
  std::shared_ptr<SdlSystems> made(new SdlSystems());
  current = made;
  return made;
}

SdlSystems::~SdlSystems() {
  if (started_) SDL_QuitSubSystem(started_);
  TTF_Quit();
  SDL_Quit();
}

bool SdlSystems::start(Uint32 subsystem, std::string& error) {
  if ((started_ & subsystem) == subsystem) return true;
  if (SDL_InitSubSystem(subsystem) != 0) {
    error = SDL_GetError();
    return false;
  }
  started_ |= subsystem;
  return true;
}

}  // namespace desktop
