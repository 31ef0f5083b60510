// The window gets the picture from the game's own buffer: only the parts said to have changed,
// the whole of it when the window's surface is new or its content was lost.
#include <gtest/gtest.h>

#include "desktop/SdlSystems.h"
#include "desktop/Window.h"

namespace {

SDL_Color shownAt(SDL_Window* window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  const Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_Color c{0, 0, 0, 255};
  SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
  return c;
}

void paint(SDL_Surface* picture, Uint8 r, Uint8 g, Uint8 b) { SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, r, g, b)); }

TEST(WindowPresent, SendsOnlyWhatChangedAndAllOfItToANewOrWipedWindow) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl && sdl->start(SDL_INIT_VIDEO, error)) << error;
  auto window = desktop::Window::open(64, 48, false, error);
  ASSERT_TRUE(window) << error;
  SDL_Surface* picture = window->beginFrame();
  ASSERT_NE(picture, nullptr);
  paint(picture, 200, 0, 0);
  window->present({});  // the first present sends everything, said changed or not
  EXPECT_EQ(shownAt(window->window(), 63, 47).r, 200);

  EXPECT_EQ(window->beginFrame(), picture) << "the same buffer, keeping what was drawn";
  paint(picture, 0, 0, 200);
  window->present({SDL_Rect{8, 8, 10, 10}});
  EXPECT_EQ(shownAt(window->window(), 10, 10).b, 200) << "inside the changed rectangle";
  EXPECT_EQ(shownAt(window->window(), 30, 30).r, 200) << "outside it the window keeps the last picture";

  window->present({});
  EXPECT_EQ(shownAt(window->window(), 30, 30).r, 200) << "nothing changed, nothing sent";
  window->invalidate();
  window->present({});
  EXPECT_EQ(shownAt(window->window(), 30, 30).b, 200) << "after the window lost its content";
}

}  // namespace
