#include "desktop/WindowPresenter.h"

#include "desktop/Rasteriser.h"
#include "desktop/X11ShmPresenter.h"

namespace desktop {

namespace {

// What marks a surface as one a frame was already drawn on. SDL makes each window surface
// afresh, with no user data: a surface remade after a resize is told apart from the one
// before even when it comes back at the same address.
char drawnOnMark;

// Whether a frame was drawn on the surface before; from now on it counts as drawn on.
bool takeDrawnOnMark(SDL_Surface* surface) {
  const bool marked = surface->userdata == &drawnOnMark;
  surface->userdata = &drawnOnMark;
  return marked;
}

bool drawnOnBefore(const SDL_Surface* surface) { return surface->userdata == &drawnOnMark; }

// An ARGB8888 picture of the game's own kept at a size, remade when the size changes.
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

// Draws on the window's surface itself and hands the changed rectangles to the display on the
// sender's thread; painting the next frame waits until the display has taken them. SDL
// remakes the window's surface after a resize: a frame drawn on the one before is lost, and a
// new surface is painted whole. A window surface the game cannot draw on (not 32 bits a
// pixel) gets a backing picture whose changed parts are copied into it before each present.
// The window's surface is only looked at while nothing is in flight.
class SurfacePresenter : public WindowPresenter {
 public:
  SurfacePresenter(SDL_Window* window, SurfaceSender::Handoff handoff)
      : window_(window), sender_(window, true, std::move(handoff)) {}
  SDL_Surface* beginFrame() override {
    // Mid-flight the surface of the last present is still the window's: SDL remakes it only
    // when asked for it anew.
    SDL_Surface* screen = sender_.inFlight() ? screen_ : lookAtScreen();
    drawn_ = !screen ? nullptr : Rasteriser::canDrawOn(screen) ? screen : backing_.sized(screen->w, screen->h);
    kept_ = drawn_ && takeDrawnOnMark(drawn_);
    if (!kept_) stale_ = true;
    return drawn_;
  }
  bool pictureKept() const override { return kept_; }
  void beforePainting() override {
    if (drawn_ == screen_) settle();  // a backing picture is never what the display reads
  }
  void pictureSize(int& width, int& height) override {
    // Mid-flight the surface of the last present still tells the size.
    if (!sender_.inFlight()) lookAtScreen();
    width = screen_ ? screen_->w : 0;
    height = screen_ ? screen_->h : 0;
  }
  void present(const std::vector<SDL_Rect>& changed) override {
    settle();
    SDL_Surface* screen = lookAtScreen();
    if (!screen || !drawn_ || hidden() || !holdsTheFrame(screen)) {
      stale_ = true;  // what changed meanwhile is not known: the next present sends all
      return;
    }
    const bool whole = stale_ || !drawnOnBefore(screen);
    // The whole picture is one rectangle on the stack: nothing is allocated per frame.
    const SDL_Rect everything{0, 0, screen->w, screen->h};
    const SDL_Rect* rects = whole ? &everything : changed.data();
    const int count = whole ? 1 : static_cast<int>(changed.size());
    if (count == 0) return;
    if (drawn_ != screen) {
      for (int i = 0; i < count; ++i) copyArea(rects[i], screen);
      takeDrawnOnMark(screen);
    }
    sender_.send(screen, rects, count);
    stale_ = false;
  }
  void settle() override {
    if (sender_.inFlight() && !sender_.wait()) stale_ = true;
  }
  void invalidate() override { stale_ = true; }
  bool waitsForDisplay() const override { return false; }

 private:
  SDL_Surface* lookAtScreen() { return screen_ = SDL_GetWindowSurface(window_); }
  bool hidden() const { return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }
  // Drawn on the window's surface, the frame is there only if SDL did not remake that surface
  // since (a remade one is unmarked, even at the old address; drawn_ may point at a freed one
  // then, compared but never read); drawn on the backing picture, it fits a window surface of
  // the same size.
  bool holdsTheFrame(SDL_Surface* screen) const {
    if (drawn_ == backing_.get()) return screen->w == drawn_->w && screen->h == drawn_->h && !Rasteriser::canDrawOn(screen);
    return drawn_ == screen && drawnOnBefore(screen);
  }
  void copyArea(const SDL_Rect& area, SDL_Surface* screen) {
    SDL_Rect from = area, to = area;
    SDL_BlitSurface(drawn_, &from, screen, &to);
  }

  SDL_Window* window_;
  Backing backing_;
  SurfaceSender sender_;  // gone before the backing: waits for the present in flight first
  SDL_Surface* screen_ = nullptr;  // the window's surface when last looked at
  SDL_Surface* drawn_ = nullptr;   // this frame's picture: the window's surface or the backing
  bool kept_ = false;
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
    kept_ = false;
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* picture = backing_.sized(w, h);
    if (picture && (!texture_ || textureWidth_ != w || textureHeight_ != h)) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      stale_ = true;
      textureWidth_ = w;
      textureHeight_ = h;
    }
    if (!texture_ || !picture) return nullptr;
    kept_ = takeDrawnOnMark(picture);
    return picture;
  }
  bool pictureKept() const override { return kept_; }
  void beforePainting() override {}  // the texture is filled from the picture in present()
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
  bool kept_ = false;
  bool stale_ = true;
};

}  // namespace

std::unique_ptr<WindowPresenter> WindowPresenter::forWindow(SDL_Window* window, bool vsync, std::string& error,
                                                            SurfaceSender::Handoff handoff) {
  if (!handoff) {
    if (auto shared = openX11ShmPresenter(window)) return shared;
  }
  if (SDL_GetWindowSurface(window)) return std::make_unique<SurfacePresenter>(window, std::move(handoff));
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, vsync ? "1" : "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<TexturePresenter>(renderer, vsync);
}

}  // namespace desktop
