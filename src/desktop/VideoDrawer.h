#pragma once
#include <SDL.h>

#include "desktop/Rasteriser.h"
#include "platform/Video.h"

namespace game {
class VideoPlayer;
}

namespace desktop {

// A playing clip's current picture over its camera's whole view, fitted inside it and
// blended by the player's camera alpha.
class VideoDrawer {
 public:
  static void draw(Rasteriser& raster, const game::VideoPlayer& player);
  // One decoded picture, fitted and blended by alpha (0 to 1).
  static void drawPicture(Rasteriser& raster, const platform::VideoFrame& picture, float alpha);
  // Where a clip of this size sits on a target of this size: as large as fits, centred.
  static SDL_FRect fit(int clipWidth, int clipHeight, int width, int height);
};

}  // namespace desktop
