#pragma once
#include <SDL.h>

#include <memory>

#include "desktop/WindowPresenter.h"

namespace desktop {

// On an X11 window, the picture is an image in memory shared with the X server, and the main
// thread hands it the changed rectangles itself without waiting: the server copies them while
// the next frame is updated and written down, and painting waits only until the server has
// answered for the last of them (often it already has, and no round trip is made). No thread
// of its own and no SDL window surface. Null where the window is not on X11 or the server
// cannot share memory with the game (a display on another machine): SDL's way is used then.
std::unique_ptr<WindowPresenter> openX11ShmPresenter(SDL_Window* window);

// What the X server shows in the window, read back from it into `into` (of the window's pixel
// size); false where that cannot be done. For tests: the screen's own view of each present.
bool readX11Window(SDL_Window* window, SDL_Surface* into);

}  // namespace desktop
