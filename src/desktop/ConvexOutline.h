#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "desktop/RasterMath.h"
#include "desktop/TriangleRun.h"

namespace desktop {

// The outline of a convex shape is one flat polygon on the screen: the convex polygon round
// the projected corners of its pushed-out surface. It is painted as that polygon, in as few
// triangles as cover it, instead of face by face.
class ConvexOutline {
 public:
  using Lanes = raster::FourFloats;

  // Adds the triangles covering the convex polygon round the corners `distinct` picks (all
  // of one colour) to `out`; gives how many. Corners inside it or on its sides add nothing.
  size_t cover(const std::vector<RasterVertex>& corners, const std::vector<uint16_t>& distinct, CornerStore& out);

  // The same for corners handed over four at a time as they are placed: `count` of them, the
  // last repeated to fill the last four, all of `colour`.
  void start(size_t count);
  void add(Lanes x, Lanes y) {
    std::memcpy(xs_.data() + added_, &x, sizeof x);
    std::memcpy(ys_.data() + added_, &y, sizeof y);
    const Lanes farX = x < 0.f ? -x : x, farY = y < 0.f ? -y : y;
    extent_ = farX > extent_ ? farX : extent_;
    extent_ = farY > extent_ ? farY : extent_;
    const Lanes along[8] = {x, x + y, y, y - x, -x, -x - y, -y, x - y};
    const auto first = static_cast<int32_t>(added_);
    const raster::FourInts here{first, first + 1, first + 2, first + 3};
    for (int k = 0; k < 8; ++k) {
      const raster::FourInts further = along[k] > reach_[k];
      reach_[k] = further ? along[k] : reach_[k];
      which_[k] = further ? here : which_[k];
    }
    added_ += 4;
  }
  size_t coverAdded(SDL_Color colour, CornerStore& out);

 private:
  // Corners kept for the wrap, their positions side by side with room for four more than
  // `count`, and once sorted their order.
  struct Kept {
    std::vector<float> xs, ys;
    std::vector<uint32_t> order;
    size_t count = 0;
    void make(size_t room);
  };
  void keepOutside();
  void wrap(SDL_Color colour);
  void wrapAll(SDL_Color colour);
  // Left to right, and from the top down where corners stand one above the other.
  void sortAcross(Kept& side);
  // One side of the polygon from the kept corner `from` to `to` through the side's corners
  // in their order `forwards` or backwards; `to` itself is left off.
  void chain(uint32_t from, const Kept& side, bool forwards, uint32_t to, SDL_Color colour);
  // The same through the first `count` corners in wide_, in their order.
  void walk(size_t count, SDL_Color colour);
  size_t zigzag(CornerStore& out);

  std::vector<float> xs_, ys_;  // every corner handed over, padded to four
  size_t count_ = 0, added_ = 0;
  // Running in lanes: how far the corners reach along eight directions 45 degrees apart and
  // which reach furthest, and the furthest any lies from the picture's corner along x or y
  // (a corner that is no number is passed over).
  Lanes reach_[8], extent_{};
  raster::FourInts which_[8];
  Kept outside_, below_, above_;
  std::vector<RasterVertex> sorted_, polygon_, triangles_;
  std::vector<double> wide_;     // a side's corners' x and y, side by side
  std::vector<uint32_t> chain_;  // places in wide_ of the side being wrapped
};

}  // namespace desktop
