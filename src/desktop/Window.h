#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/WindowPresenter.h"

namespace desktop {

// The game's portrait window, sized in points; the picture drawn each frame is in pixels,
// more of them than points on high-DPI screens.
class Window {
 public:
  // nullptr with the error set when no window can be opened.
  // `handoff` stands in for SDL's present of the window's surface (tests give a display of
  // their own); empty for SDL's.
  static std::unique_ptr<Window> open(int width, int height, bool vsync, std::string& error,
                                      SurfaceSender::Handoff handoff = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }
  // The picture to draw this frame on (the window's own surface where the game can draw on
  // it), remade after a resize; null while there is none. It keeps what was drawn on it from
  // frame to frame. It does not wait for the last present, which the display may still be
  // taking from it: the frame may be written down, but nothing painted on it before
  // beforePainting().
  SDL_Surface* beginFrame();
  // Whether the last beginFrame() picture still holds the last frame drawn on it; when not,
  // the frame is to be painted whole.
  bool pictureKept() const;
  // Waits until the display has taken the last present: from now on the picture may be
  // painted on.
  void beforePainting();
  // Starts showing the picture; only the rectangles given changed since the last present.
  // The display takes it while the next frame is updated and written down.
  void present(const std::vector<SDL_Rect>& changed);
  // Waits until the display has taken the last present. Any SDL call on the window other than
  // through this class (its size, fullscreen, a message box on it) comes after this.
  void settle();
  // SDL_PollEvent once the last present is taken; notes the events that wipe or remake the
  // window's surface, so the next present sends all of it.
  bool pollEvent(SDL_Event& event);
  // After an event that wiped the window's content: the next present sends all of it.
  void invalidate();
  // The size the next frame's picture will have, in pixels.
  void pixelSize(int& width, int& height);
  void pointSize(int& width, int& height) const;
  // Frames per second the loop keeps to: the display's rate when vsync was asked for and
  // presenting does not wait for the display itself; 0 for as fast as it can.
  int frameRateCap() const;

 private:
  Window(SDL_Window* window, std::unique_ptr<WindowPresenter> presenter, bool vsync)
      : window_(window), presenter_(std::move(presenter)), vsync_(vsync) {}
  SDL_Window* window_;
  std::unique_ptr<WindowPresenter> presenter_;
  bool vsync_;
};

// Whether a display is there to open a window on.
bool displayAvailable();

}  // namespace desktop
