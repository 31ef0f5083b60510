#include "desktop/WindowPresenter.h"

#include <cstring>

#include "desktop/SurfaceSender.h"

namespace desktop {

namespace {

// Copies a rectangle of an ARGB8888 picture to a surface of the same size: row by row where
// the surface keeps its colours the same way (the usual 32-bit window), through SDL otherwise.
void copyArea(SDL_Surface* from, SDL_Surface* to, const SDL_Rect& r) {
  const SDL_PixelFormat* f = to->format;
  if (f->BytesPerPixel == 4 && f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu && !SDL_MUSTLOCK(to)) {
    for (int y = r.y; y < r.y + r.h; ++y)
      std::memcpy(static_cast<Uint8*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch + r.x * 4,
                  static_cast<const Uint8*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch + r.x * 4,
                  static_cast<size_t>(r.w) * 4);
    return;
  }
  SDL_Rect source = r, target = r;
  SDL_BlitSurface(from, &source, to, &target);
}

// An ARGB8888 picture kept at a size, remade when the size changes.
class Backing {
 public:
  ~Backing() { SDL_FreeSurface(surface_); }
  SDL_Surface* sized(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height) return surface_;
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);  // copied, never blended
    return surface_;
  }
  SDL_Surface* get() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};

// Draws in a backing picture and copies the changed parts to the window's surface; the
// display takes them on the sender's thread while the next frame is drawn. SDL remakes the
// window's surface after a resize: a new surface, or one whose content was lost, gets the
// whole picture. The window's surface is only looked at while nothing is in flight.
class SurfacePresenter : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window), sender_(window) {}
  SDL_Surface* beginFrame() override {
    // Mid-flight the surface of the last present still tells the size.
    if (!sender_.inFlight()) lookAtScreen();
    if (screenWidth_ <= 0 || screenHeight_ <= 0) return nullptr;
    return backing_.sized(screenWidth_, screenHeight_);
  }
  void present(const std::vector<SDL_Rect>& changed) override {
    settle();
    SDL_Surface* screen = lookAtScreen();
    SDL_Surface* picture = backing_.get();
    if (!screen || !picture || screen->w != picture->w || screen->h != picture->h || hidden()) {
      stale_ = true;  // what changed meanwhile is not known: the next present sends all
      return;
    }
    const bool whole = screen != shown_ || stale_;
    // The whole picture is one rectangle on the stack: nothing is allocated per frame.
    const SDL_Rect everything{0, 0, screen->w, screen->h};
    const SDL_Rect* rects = whole ? &everything : changed.data();
    const int count = whole ? 1 : static_cast<int>(changed.size());
    if (count == 0) return;
    for (int i = 0; i < count; ++i) copyArea(picture, screen, rects[i]);
    sender_.send(rects, count);
    shown_ = screen;
    stale_ = false;
  }
  void settle() override {
    if (sender_.inFlight() && !sender_.wait()) stale_ = true;
  }
  void invalidate() override { stale_ = true; }
  bool waitsForDisplay() const override { return false; }

 private:
  SDL_Surface* lookAtScreen() {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    screenWidth_ = screen ? screen->w : 0;
    screenHeight_ = screen ? screen->h : 0;
    return screen;
  }
  bool hidden() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

  SDL_Window* window_;
  Backing backing_;
  SurfaceSender sender_;  // waits for the batch in flight when the presenter goes
  const SDL_Surface* shown_ = nullptr;  // the window surface that last got the whole picture
  int screenWidth_ = 0, screenHeight_ = 0;
  bool stale_ = true;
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
      stale_ = true;
      textureWidth_ = w;
      textureHeight_ = h;
    }
    return texture_ ? picture : nullptr;
  }
  void present(const std::vector<SDL_Rect>& changed) override {
    SDL_Surface* picture = backing_.get();
    if (!texture_ || !picture) return;
    if (stale_) {
      SDL_UpdateTexture(texture_, nullptr, picture->pixels, picture->pitch);
    } else {
      for (const SDL_Rect& r : changed)
        SDL_UpdateTexture(texture_, &r, static_cast<const Uint8*>(picture->pixels) + r.y * picture->pitch + r.x * 4, picture->pitch);
    }
    stale_ = false;
    // Always presented: with vsync on, this is what keeps the frames to the display's pace.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }
  void settle() override {}  // the renderer presents on the calling thread
  void invalidate() override { stale_ = true; }
  bool waitsForDisplay() const override { return vsync_; }

 private:
  SDL_Renderer* renderer_;
  bool vsync_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  Backing backing_;
  bool stale_ = true;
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
