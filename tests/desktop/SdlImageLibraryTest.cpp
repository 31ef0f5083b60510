#include <gtest/gtest.h>

#include "desktop/OffscreenSurface.h"
#include "desktop/SdlImageLibrary.h"
#include "desktop/SdlSystems.h"
#include "support/TempResources.h"

namespace {

using desktop::SdlImageLibrary;

// A picture written and read back goes through the game's own IMG_ functions to the library
// opened on that first use, and comes back as it was.
TEST(SdlImageLibrary, APictureWrittenAndReadBackOnFirstUseIsUnchanged) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl) << error;
  auto picture = desktop::OffscreenSurface::create(7, 5, error);
  ASSERT_TRUE(picture) << error;
  SDL_FillRect(picture->surface(), nullptr, SDL_MapRGBA(picture->surface()->format, 10, 20, 30, 255));
  const SDL_Rect dot{3, 2, 1, 1};
  SDL_FillRect(picture->surface(), &dot, SDL_MapRGBA(picture->surface()->format, 250, 128, 1, 255));
  testsupport::TempDir folder("wobblet-image");
  const auto file = folder.path() / "picture.png";
  ASSERT_TRUE(desktop::writePng(picture->surface(), file, error)) << error;

  SDL_Surface* read = IMG_Load(file.c_str());
  ASSERT_NE(read, nullptr) << SDL_GetError();
  EXPECT_EQ(read->w, 7);
  EXPECT_EQ(read->h, 5);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(argb, nullptr);
  const Uint32 at = static_cast<const Uint32*>(argb->pixels)[2 * argb->pitch / 4 + 3];
  const Uint32 beside = static_cast<const Uint32*>(argb->pixels)[2 * argb->pitch / 4 + 4];
  EXPECT_EQ(at, 0xFFFA8001u);
  EXPECT_EQ(beside, 0xFF0A141Eu);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(read);

  // A file that is not a picture fails with SDL's reason, as before.
  EXPECT_EQ(IMG_Load((folder.path() / "missing.png").c_str()), nullptr);
  EXPECT_STRNE(SDL_GetError(), "");
}

TEST(SdlImageLibrary, AMissingLibraryOrFunctionIsNamed) {
  std::string why;
  EXPECT_EQ(SdlImageLibrary::load("libwobblet-no-such-library.so.1", why), nullptr);
  EXPECT_NE(why.find("libwobblet-no-such-library.so.1 cannot be loaded"), std::string::npos) << why;
  why.clear();
  EXPECT_EQ(SdlImageLibrary::load("libm.so.6", why), nullptr);
  EXPECT_EQ(why, "libm.so.6 lacks IMG_Load");
  why.clear();
  EXPECT_NE(SdlImageLibrary::shared(why), nullptr) << why;
}

}  // namespace
