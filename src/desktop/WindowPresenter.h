#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/SurfaceSender.h"

namespace desktop {

// Gets each frame's picture onto the window, only its changed parts. Where the game can draw
// on the window's own surface it draws there, with no picture of its own beside it: the
// display takes the last frame's changed parts while the next frame is updated and written
// down, and the frame waits for the display only when it starts painting pixels. A window
// surface of a layout the game cannot draw on gets a picture of the game's own, copied into
// it. The window's own surface needs no GPU stack at all; where the video driver has none
// (Wayland, macOS), a texture on an SDL renderer carries the same picture. On X11 the picture
// is an image shared with the X server, handed over from the main thread with no thread
// between (X11ShmPresenter.h).
class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  // The picture to draw this frame on, in drawable pixels; null while there is none. It does
  // not wait for the last present: nothing may paint on it before beforePainting().
  virtual SDL_Surface* beginFrame() = 0;
  // Whether the picture beginFrame() gave still holds the last frame drawn on it; false for a
  // new one (a first frame, a new size, a window surface SDL remade), to be painted whole.
  virtual bool pictureKept() const = 0;
  // Waits until the picture may be painted on: the display has taken the last present.
  virtual void beforePainting() = 0;
  // The size the next frame's picture will have, in pixels; 0 x 0 while there is none.
  virtual void pictureSize(int& width, int& height) = 0;
  // Starts showing the picture; only the rectangles given changed since the last present.
  // The picture is not painted on again before the next beforePainting().
  virtual void present(const std::vector<SDL_Rect>& changed) = 0;
  // Waits until the window has taken the last present. Until then nothing else may call SDL
  // on the window (events, its surface, its size).
  virtual void settle() = 0;
  // The window lost what it showed (uncovered, moved to another screen): the next present
  // sends the whole picture.
  virtual void invalidate() = 0;
  // Whether presenting already waits for the display's refresh.
  virtual bool waitsForDisplay() const = 0;

  // nullptr with the error set when no way works on this window.
  // `handoff` stands in for SDL's present of the window's surface (tests give a display of
  // their own); empty for the game's own way.
  static std::unique_ptr<WindowPresenter> forWindow(SDL_Window* window, bool vsync, std::string& error,
                                                    SurfaceSender::Handoff handoff = {});
};

}  // namespace desktop
