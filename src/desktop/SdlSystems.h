#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace desktop {

// SDL and its font library, started once for the process and shut down when the
// last user lets go, so a run ends with nothing of SDL's left allocated.
class SdlSystems {
 public:
  // Starts the base libraries (enough for off-screen drawing); nullptr with the error set
  // when SDL cannot start at all.
  static std::shared_ptr<SdlSystems> acquire(std::string& error);
  ~SdlSystems();
  SdlSystems(const SdlSystems&) = delete;
  SdlSystems& operator=(const SdlSystems&) = delete;

  // Adds a subsystem (video, audio, game controllers); false with SDL's error when it fails.
  bool start(Uint32 subsystem, std::string& error);

 private:
  SdlSystems() = default;
  Uint32 started_ = 0;
};

}  // namespace desktop
