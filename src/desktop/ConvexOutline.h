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
  void keepOutside(const RasterVertex* corners, const uint16_t* pick, size_t count);
  // Of the first `padded` corners in xs_ and ys_, a multiple of four.
  void furthestOut(size_t padded, uint32_t (&outermost)[8]) const;
  void sortAcross();
  void wrap();
  size_t zigzag(CornerStore& out) const;

  std::vector<float> xs_, ys_;
  std::vector<RasterVertex> sorted_, unsorted_, polygon_;
  std::vector<double> wide_;     // the sorted corners' x and y, side by side
  std::vector<uint32_t> chain_;  // places in sorted_ of the polygon being wrapped
};

}  // namespace desktop
