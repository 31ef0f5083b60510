#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "desktop/Rasteriser.h"

namespace desktop {

// What is behind a translucent panel rarely changes from one frame to the next (a menu under
// the level wheel or the settings view): the blurred pixels are kept and reused as long as
// the same pixels come in at the same place and strength.
class BlurCache {
 public:
  void blur(Rasteriser& raster, const SDL_Rect& area, int radius);
  int blursWorkedOut() const { return worked_; }

 private:
  static uint64_t fingerprint(const std::vector<Uint32>& pixels);
  SDL_Rect area_{0, 0, 0, 0};
  int radius_ = -1;
  uint64_t input_ = 0;
  std::vector<Uint32> before_, after_;
  int worked_ = 0;
};

}  // namespace desktop
