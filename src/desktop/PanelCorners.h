#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <tuple>

#include "desktop/LayerCache.h"
#include "desktop/Rasteriser.h"
#include "desktop/TriangleRun.h"

namespace desktop {

// The quarter discs in the corners of a rounded panel, as triangles fanned from each corner's
// centre. A panel that stays where it is keeps its corners from frame to frame: they are
// worked out once and written into the frame's list as one run, known by a number of its own.
class PanelCorners {
 public:
  // How many triangles make a quarter disc of this radius: smooth at any size.
  static int steps(float radius);
  // The corners of the rectangle with this radius, in the colour: four fans, the bottom-right
  // first, then round the panel.
  static CornerStore make(const SDL_FRect& r, float radius, SDL_Color colour);
  // The same, kept; null for a rectangle that is not all numbers.
  std::shared_ptr<const TriangleRun> kept(const SDL_FRect& r, float radius, SDL_Color colour);
  size_t made() const { return runs_.made(); }

 private:
  LayerCache<std::tuple<float, float, float, float, float, uint32_t>, TriangleRun> runs_{256};
};

}  // namespace desktop
