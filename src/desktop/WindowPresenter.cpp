#include "desktop/WindowPresenter.h"

#include "desktop/Rasteriser.h"

namespace desktop {

namespace {

// An ARGB8888 picture kept at a size, remade when the size changes.
class Backing {
 public:
  ~Backing() { SDL_FreeSurface(surface_); }
  SDL_Surface* sized(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return surface_;
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    return surface_;
  }
  SDL_Surface* get() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};

// Draws on the window's surface, or, if its pixels are not a format the rasteriser knows,
// on a backing picture copied over when presented. SDL remakes the surface after a resize.
class SurfacePresenter : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  SDL_Surface* beginFrame() override {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen || screen->w <= 0 || screen->h <= 0) return nullptr;
    copied_ = !Rasteriser::canDrawOn(screen);
    return copied_ ? backing_.sized(screen->w, screen->h) : screen;
  }
  void present() override {
    if (copied_ && backing_.get()) SDL_BlitSurface(backing_.get(), nullptr, SDL_GetWindowSurface(window_), nullptr);
    SDL_UpdateWindowSurface(window_);
  }
  bool waitsForDisplay() const override { return false; }

 private:
  SDL_Window* window_;
  Backing backing_;
  bool copied_ = false;
};

class TexturePresenter : public WindowPresenter {
 public:
  TexturePresenter(SDL_Renderer* renderer, bool vsync) : renderer_(renderer), vsync_(vsync) {}
  ~TexturePresenter() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  SDL_Surface* beginFrame() override {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* picture = backing_.sized(w, h);
    if (picture && (!texture_ || textureWidth_ != w || textureHeight_ != h)) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      textureWidth_ = w;
      textureHeight_ = h;
    }
    return texture_ ? picture : nullptr;
  }
  void present() override {
    if (!texture_ || !backing_.get()) return;
    SDL_UpdateTexture(texture_, nullptr, backing_.get()->pixels, backing_.get()->pitch);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }
  bool waitsForDisplay() const override { return vsync_; }

 private:
  SDL_Renderer* renderer_;
  bool vsync_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  Backing backing_;
};

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::forWindow(SDL_Window* window, bool vsync, std::string& error) {
  if (SDL_GetWindowSurface(window)) return std::make_unique<SurfacePresenter>(window);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, vsync ? "1" : "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<TexturePresenter>(renderer, vsync);
}

}  // namespace desktop
