#pragma once
#include <memory>
#include <tuple>
#include <vector>

#include "desktop/LayerCache.h"
#include "desktop/MaskLayer.h"
#include "desktop/Rasteriser.h"

namespace desktop {

// The soft shadow of a rounded panel as a coverage mask: the panel's shape with its edge
// faded out over `soft` pixels on each side, so the mask is that much larger all round.
// A hole (in mask pixels, top-left origin) is left empty where an opaque panel will cover
// the shadow anyway, which saves blending pixels nobody sees. Masks are kept per size, as a
// card's size rarely changes from one frame to the next.
class SoftShadow {
 public:
  struct Hole {
    int x = 0, y = 0, w = 0, h = 0;
    auto operator<=>(const Hole&) const = default;
  };
  // A part of the mask, placed from the mask's top-left corner.
  struct Piece {
    int x = 0, y = 0;
    AlphaMask mask;
  };
  // A piece kept to be drawn frame after frame.
  struct Layer {
    int x = 0, y = 0;
    SharedMask layer;
  };
  using Layers = std::vector<Layer>;
  // The mask cut into the bands round its hole (or whole, without one), so that no pixel of
  // the hole is handed on at all; made once for each size and kept while it is drawn.
  std::shared_ptr<const Layers> pieces(int width, int height, int radius, int soft, Hole hole);
  size_t shadowsMade() const { return pieces_.made(); }
  static AlphaMask make(int width, int height, int radius, int soft, Hole hole);
  static std::vector<Piece> cut(const AlphaMask& whole, Hole hole);

 private:
  LayerCache<std::tuple<int, int, int, int, Hole>, Layers> pieces_{8};
};

}  // namespace desktop
