#include "desktop/Window.h"

#include <cstdlib>

namespace desktop {

namespace {

constexpr int kUnknownRefreshRate = 60;

}  // namespace

bool displayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::open(int width, int height, bool vsync, std::string& error,
                                     SurfaceSender::Handoff handoff) {
  // Otherwise SDL backs the window surface with a GL texture and loads the whole GL stack
  // for what is a copy of pixels. Over the environment too: the window surface is presented
  // from a thread of its own, where a GL context of the main thread must not be used.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SDL_Window* window = SDL_CreateWindow("Wobblet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    error = SDL_GetError();
    return nullptr;
  }
  auto presenter = WindowPresenter::forWindow(window, vsync, error, std::move(handoff));
  if (!presenter) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  return std::unique_ptr<Window>(new Window(window, std::move(presenter), vsync));
}

Window::~Window() {
  presenter_.reset();
  SDL_DestroyWindow(window_);
}

SDL_Surface* Window::beginFrame() { return presenter_->beginFrame(); }

bool Window::pictureKept() const { return presenter_->pictureKept(); }

void Window::beforePainting() { presenter_->beforePainting(); }

void Window::present(const std::vector<SDL_Rect>& changed) { presenter_->present(changed); }

void Window::settle() { presenter_->settle(); }

bool Window::pollEvent(SDL_Event& event) {
  settle();
  if (!SDL_PollEvent(&event)) return false;
  const bool wipes = event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                                        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
  if (wipes) invalidate();
  return true;
}

void Window::invalidate() { presenter_->invalidate(); }

void Window::pixelSize(int& width, int& height) {
  presenter_->pictureSize(width, height);
  if (width <= 0 || height <= 0) SDL_GetWindowSizeInPixels(window_, &width, &height);
}

void Window::pointSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

int Window::frameRateCap() const {
  if (!vsync_ || presenter_->waitsForDisplay()) return 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return kUnknownRefreshRate;
  return mode.refresh_rate;
}

}  // namespace desktop
