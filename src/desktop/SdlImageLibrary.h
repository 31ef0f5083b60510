#pragma once
#include <SDL_image.h>

#include <memory>
#include <string>

#include "platform/RuntimeLibrary.h"

namespace desktop {

// SDL_image opened at run time, the first time a picture file is read or written. The game's
// own pictures are drawn, not read from files, so most runs never load it (nor the TIFF,
// WebP and JPEG libraries it pulls in), and none loads it before its first frame.
//
// The game calls SDL_image's functions by their usual names (IMG_Load, IMG_SavePNG,
// IMG_SavePNG_RW); SdlImageLibrary.cpp defines those few and hands each call on to the library
// opened here. Where it cannot be opened they fail as SDL_image does, with SDL's error
// naming the missing library.
struct SdlImageLibrary {
  static constexpr const char* kFile = "libSDL2_image-2.0.so.0";
  // The game's one copy, opened on the first call from any thread; nullptr with `why` set when
  // it cannot be (every later call says the same).
  static const SdlImageLibrary* shared(std::string& why);
  // Opens the given file; nullptr with `why` set when it or one of the functions is missing.
  static std::unique_ptr<SdlImageLibrary> load(const std::string& file, std::string& why);

  decltype(&::IMG_Load) Load = nullptr;
  decltype(&::IMG_SavePNG) SavePNG = nullptr;
  decltype(&::IMG_SavePNG_RW) SavePNG_RW = nullptr;

 private:
  explicit SdlImageLibrary(const std::string& file) : library_(file) {}
  platform::RuntimeLibrary library_;
};

}  // namespace desktop
