// The bundled fonts, read once and shared between their sizes.
#include <gtest/gtest.h>

#include <fstream>

#include "desktop/FontCache.h"
#include "desktop/SdlSystems.h"
#include "support/TempResources.h"

namespace {
const std::filesystem::path kFonts = std::filesystem::path(WOBBLET_RESOURCES_BUILD) / "Fonts";
}

TEST(FontCache, HandsOutOneSharedFontPerFileAndSizeFromOneReadOfEachFile) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl) << error;
  desktop::FontCache fonts(kFonts);
  TTF_Font* regular24 = fonts.font("DejaVuSans.ttf", 24);
  ASSERT_TRUE(regular24);
  // The same pointer, not merely an equal font, so text in one size does not open the font anew.
  EXPECT_EQ(fonts.font("DejaVuSans.ttf", 24), regular24);
  TTF_Font* regular40 = fonts.font("DejaVuSans.ttf", 40);
  TTF_Font* bold24 = fonts.font("DejaVuSans-Bold.ttf", 24);
  ASSERT_TRUE(regular40 && bold24);
  EXPECT_NE(regular40, regular24);
  EXPECT_NE(bold24, regular24);
  EXPECT_GT(TTF_FontHeight(regular40), TTF_FontHeight(regular24));
  EXPECT_EQ(fonts.fileBytes("DejaVuSans.ttf"), fonts.fileBytes("DejaVuSans.ttf"));
  // The third size came from bytes already held, and asking for the bytes themselves did not add a
  // read either.
  EXPECT_EQ(fonts.filesRead(), 2u);  // two files, three sizes
  EXPECT_EQ(fonts.fileBytes("DejaVuSans.ttf")->size(), std::filesystem::file_size(kFonts / "DejaVuSans.ttf"));
  int w = 0, h = 0;
  // Measuring a text shows that the font can be used, which a pointer alone does not.
  EXPECT_EQ(TTF_SizeUTF8(bold24, "LEVEL 12", &w, &h), 0);
  EXPECT_GT(w, 0);
}

TEST(FontCache, AMissingOrBrokenFontFileGivesNoFontAndIsNotReadAgain) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl) << error;
  testsupport::TempDir folder;
  // The stream is a temporary, so it is closed at the end of this statement and the text is on
  // disk before the cache looks for it.
  std::ofstream(folder.path() / "Broken.ttf") << "not a font at all";
  desktop::FontCache fonts(folder.path());
  for (const char* name : {"Missing.ttf", "Broken.ttf"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fonts.font(name, 24), nullptr);
    // Asked twice because the second answer takes the path of a failure already met, which must
    // give no font as well.
    EXPECT_EQ(fonts.font(name, 24), nullptr);
  }
  EXPECT_EQ(fonts.fileBytes("Missing.ttf"), nullptr);
  std::filesystem::copy_file(kFonts / "DejaVuSans.ttf", folder.path() / "Missing.ttf");
  // A good font now lies under that name, and size 30 was never asked for, so only the remembered
  // failure of the file itself can explain the missing font.
  EXPECT_EQ(fonts.font("Missing.ttf", 30), nullptr) << "a missing file is read once";
}
