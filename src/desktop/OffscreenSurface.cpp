/*
 * Owns a 32-bit ARGB surface for as long as the object lives, reads single pixels back from it,
 * and saves any SDL surface as a PNG.
 */
#include "desktop/OffscreenSurface.h"

#include <SDL_image.h>

namespace desktop {

std::unique_ptr<OffscreenSurface> OffscreenSurface::create(int width, int height, std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<OffscreenSurface>(new OffscreenSurface(surface));
}

OffscreenSurface::~OffscreenSurface() { SDL_FreeSurface(surface_); }

SDL_Color OffscreenSurface::pixel(int x, int y) const {
  SDL_Color c{0, 0, 0, 0};
  // Outside the picture the answer is transparent black.
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
  // The pitch is in bytes and may be more than four times the width, so the row is found in bytes
  // before pixels are counted.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
  SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // A failure here is not reported by itself; the save below then fails and sets the error.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace desktop
