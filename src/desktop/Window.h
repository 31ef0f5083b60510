#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace desktop {

// The game's portrait window with its renderer, sized in points; its drawing size in pixels
// is larger on high-DPI screens.
class Window {
 public:
  // nullptr with the error set when no window can be opened.
  static std::unique_ptr<Window> open(int width, int height, bool vsync, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  void pixelSize(int& width, int& height) const;
  void pointSize(int& width, int& height) const;

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  SDL_Window* window_;
  SDL_Renderer* renderer_;
};

// Whether a display is there to open a window on.
bool displayAvailable();

}  // namespace desktop
