#pragma once
#include <cstdint>
#include <vector>

#include "desktop/TriangleRun.h"

namespace desktop {

// The outline of a convex shape is one flat polygon on the screen: the convex polygon round
// the projected corners of its pushed-out surface. It is painted as that polygon, in as few
// triangles as cover it, instead of face by face.
class ConvexOutline {
 public:
  // Adds the triangles covering the convex polygon round the corners `distinct` picks (all
  // of one colour) to `out`; gives how many. Corners inside it or on its sides add nothing.
  size_t cover(const std::vector<RasterVertex>& corners, const std::vector<uint16_t>& distinct, CornerStore& out);

 private:
  // Corners kept for the wrap, by where they came from, with their positions beside; room
  // for four more than `count`, and once sorted their order.
  struct Kept {
    std::vector<float> xs, ys;
    std::vector<uint32_t> from, order;
    size_t count = 0;
    void make(size_t room);
  };
  void gather(const RasterVertex* corners, const uint16_t* pick, size_t count);
  void keepOutside(size_t count);
  // Of the first `padded` corners in xs_ and ys_, a multiple of four; also how far any lies
  // from the picture's corner along x or y.
  float furthestOut(size_t padded, uint32_t (&outermost)[8]) const;
  void wrap(const RasterVertex* corners);
  void wrapAll(const RasterVertex* corners);
  // Left to right, and from the top down where corners stand one above the other.
  void sortAcross(Kept& side);
  // One side of the polygon from `from` to `to` through the side's corners in the order
  // `forwards` or backwards; `to` itself is left off.
  void chain(uint32_t from, const Kept& side, bool forwards, uint32_t to, const RasterVertex* corners);
  size_t zigzag(CornerStore& out);

  std::vector<float> xs_, ys_;  // every picked corner, padded to four
  std::vector<uint32_t> from_;
  Kept outside_, below_, above_;
  std::vector<RasterVertex> sorted_, polygon_, triangles_;
  std::vector<double> wide_;       // a side's corners' x and y, side by side
  std::vector<uint32_t> chain_;    // places in wide_ of the side being wrapped
  std::vector<uint32_t> chained_;  // for each place in wide_, the corner's among those kept
};

}  // namespace desktop
