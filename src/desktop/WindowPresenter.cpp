#include "desktop/WindowPresenter.h"

#include "desktop/SurfaceSender.h"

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
    if (surface_) SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);  // copied, never blended
    return surface_;
  }
  SDL_Surface* get() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};

// Draws in a backing picture whose changed parts the sender copies to the window's surface
// and hands to the display, beside the game's next frame. SDL remakes the window's surface
// after a resize: a new surface, or one whose content was lost, gets the whole picture. The
// window's surface is only looked at while nothing is in flight.
class SurfacePresenter : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window), sender_(window) {}
  SDL_Surface* beginFrame() override {
    sender_.copied();
    int w = 0, h = 0;
    pictureSize(w, h);
    if (w <= 0 || h <= 0) return nullptr;
    return backing_.sized(w, h);
  }
  void pictureSize(int& width, int& height) override {
    // Mid-flight the surface of the last present still tells the size.
    if (!sender_.inFlight()) lookAtScreen();
    width = screenWidth_;
    height = screenHeight_;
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
    sender_.send(picture, screen, rects, count);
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
  SurfaceSender sender_;  // gone before the backing: waits for the present in flight first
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
    pictureSize(w, h);
    if (w <= 0 || h <= 0) return nullptr;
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
  void pictureSize(int& width, int& height) override {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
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
