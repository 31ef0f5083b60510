#pragma once
#include <SDL.h>

#include <vector>

// A surface whose pixels sit inside a larger buffer: a border of marker pixels all round, and
// past the end of each row, shows any write outside the surface.
class RasterTarget {
 public:
  static constexpr Uint32 kMarker = 0x5A5A5A5Au;
  static constexpr int kBorder = 8;

  RasterTarget(int width, int height, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
      : width_(width), height_(height), stride_(width + 2 * kBorder),
        buffer_(static_cast<size_t>(stride_) * (height + 2 * kBorder), kMarker) {
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(&buffer_[static_cast<size_t>(kBorder) * stride_ + kBorder], width, height,
                                                  32, stride_ * 4, format);
  }
  ~RasterTarget() { SDL_FreeSurface(surface_); }
  RasterTarget(const RasterTarget&) = delete;
  RasterTarget& operator=(const RasterTarget&) = delete;

  SDL_Surface* surface() const { return surface_; }
  SDL_Color at(int x, int y) const {
    SDL_Color c{0, 0, 0, 0};
    SDL_GetRGBA(buffer_[static_cast<size_t>(y + kBorder) * stride_ + x + kBorder], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // Marker pixels no longer as they were.
  int markersOverwritten() const {
    int changed = 0;
    for (int y = 0; y < height_ + 2 * kBorder; ++y)
      for (int x = 0; x < stride_; ++x) {
        const bool inside = y >= kBorder && y < kBorder + height_ && x >= kBorder && x < kBorder + width_;
        if (!inside && buffer_[static_cast<size_t>(y) * stride_ + x] != kMarker) ++changed;
      }
    return changed;
  }

 private:
  int width_, height_, stride_;
  std::vector<Uint32> buffer_;
  SDL_Surface* surface_;
};
