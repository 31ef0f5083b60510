#pragma once
#include <SDL.h>

#include <memory>
#include <string>

namespace desktop {

// Gets each frame's picture onto the window. The window's own surface needs no GPU stack at
// all; where the video driver has none (Wayland, macOS), a texture on an SDL renderer
// carries the same picture.
class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  // The picture to draw this frame on, in drawable pixels; null while there is none.
  virtual SDL_Surface* beginFrame() = 0;
  virtual void present() = 0;
  // Whether presenting already waits for the display's refresh.
  virtual bool waitsForDisplay() const = 0;

  // nullptr with the error set when neither way works on this window.
  static std::unique_ptr<WindowPresenter> forWindow(SDL_Window* window, bool vsync, std::string& error);
};

}  // namespace desktop
