#include <gtest/gtest.h>

#include "support/GameBinary.h"

namespace {

// The loader's own account of what it loads before main(): the video, web and picture-file
// libraries (and the hundred-odd codec, TLS and LDAP libraries behind them) are opened by the
// first clip, the first request and the first picture file, never by the game's start.
TEST(StartUpLibraries, TheVideoWebAndPictureLibrariesAreNotLoadedBeforeTheGameStarts) {
  const auto run = testsupport::runGame("--help", "LD_DEBUG=libs");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  ASSERT_NE(run.out.find("libSDL2"), std::string::npos) << "the loader's account is missing:\n" << run.out;
  for (const char* library : {"libavformat", "libavcodec", "libswscale", "libavutil", "libcurl", "libSDL2_image",
                              "libtiff", "libwebp"})
    EXPECT_EQ(run.out.find(library), std::string::npos) << library << " is loaded before main()";
}

}  // namespace
