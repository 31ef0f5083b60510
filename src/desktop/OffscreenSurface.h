#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace desktop {

// A software-rendered picture in memory, the same drawing as the window's, for runs
// without a display, screenshots and tests.
class OffscreenSurface {
 public:
  // nullptr with the error set when the surface or its renderer cannot be made.
  static std::unique_ptr<OffscreenSurface> create(int width, int height, std::string& error);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // The colour at a pixel counted from the top-left corner.
  SDL_Color pixel(int x, int y) const;

 private:
  OffscreenSurface(SDL_Surface* surface, SDL_Renderer* renderer) : surface_(surface), renderer_(renderer) {}
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

// Writes a surface as a PNG file, making its folder; false with the error set on failure.
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace desktop
