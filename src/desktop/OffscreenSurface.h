#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace desktop {

// A picture in memory, drawn the same way as the window's, for runs without a display,
// screenshots and tests.
class OffscreenSurface {
 public:
  // nullptr with the error set when the surface cannot be made.
  static std::unique_ptr<OffscreenSurface> create(int width, int height, std::string& error);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  SDL_Surface* surface() const { return surface_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // The colour at a pixel counted from the top-left corner.
  SDL_Color pixel(int x, int y) const;

 private:
  explicit OffscreenSurface(SDL_Surface* surface) : surface_(surface) {}
  SDL_Surface* surface_;
};

// Writes a surface as a PNG file, making its folder; false with the error set on failure.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace desktop
