#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace desktop {

// Gets each frame's picture onto the window. The picture is drawn in a buffer of the game's
// own and only its changed parts go to the window: drawing never waits on the window's shared
// image, and presenting costs what changed. On the window's own surface the display takes
// the changed parts while the next frame is drawn. The window's own surface needs no GPU stack at
// all; where the video driver has none (Wayland, macOS), a texture on an SDL renderer
// carries the same picture.
class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  // The picture to draw this frame on, in drawable pixels; null while there is none.
  // It keeps what was drawn on it until the size changes.
  virtual SDL_Surface* beginFrame() = 0;
  // The size the next frame's picture will have, in pixels; 0 x 0 while there is none.
  virtual void pictureSize(int& width, int& height) = 0;
  // Starts showing the picture; only the rectangles given changed since the last present.
  // The picture may be drawn on again as soon as this returns.
  virtual void present(const std::vector<SDL_Rect>& changed) = 0;
  // Waits until the window has taken the last present. Until then nothing else may call SDL
  // on the window (events, its surface, its size).
  virtual void settle() = 0;
  // The window lost what it showed (uncovered, moved to another screen): the next present
  // sends the whole picture.
  virtual void invalidate() = 0;
  // Whether presenting already waits for the display's refresh.
  virtual bool waitsForDisplay() const = 0;

  // nullptr with the error set when neither way works on this window.
  static std::unique_ptr<WindowPresenter> forWindow(SDL_Window* window, bool vsync, std::string& error);
};

}  // namespace desktop
