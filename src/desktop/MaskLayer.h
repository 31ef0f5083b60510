#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "desktop/Rasteriser.h"

namespace desktop {

class DisplayList;

// A coverage mask worked out once (a word of text, an icon at a size, a panel's shadow) and
// shared by every frame that shows it: the frame's list holds it rather than a copy, and
// knows it by its number instead of reading its bytes. A layer never changes once made;
// different pixels are a new layer with a new number.
struct MaskLayer {
  AlphaMask mask;
  uint64_t id = 0;  // unique in this run of the game

  static std::shared_ptr<const MaskLayer> make(AlphaMask mask);
};
using SharedMask = std::shared_ptr<const MaskLayer>;

// A number no other kept layer or shape of this run of the game has had: what a list knows a
// kept picture by.
uint64_t newLayerNumber();

// Blends a layer tinted with the colour at (x, y): written into the frame's list with its
// pixels shared when the rasteriser records into that list, painted at once otherwise.
void blendLayer(Rasteriser& raster, DisplayList* list, const SharedMask& layer, int x, int y, SDL_Color colour);

}  // namespace desktop
