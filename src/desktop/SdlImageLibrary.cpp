#include "desktop/SdlImageLibrary.h"

namespace desktop {

namespace {

// The library, or nullptr with SDL's error set to why it is missing.
const SdlImageLibrary* imageLibraryOrError() {
  std::string why;
  const SdlImageLibrary* image = SdlImageLibrary::shared(why);
  if (!image) SDL_SetError("the picture library is missing: %s", why.c_str());
  return image;
}

}  // namespace

const SdlImageLibrary* SdlImageLibrary::shared(std::string& why) {
  return platform::openedOnce<SdlImageLibrary>(why, [](std::string& missing) { return load(kFile, missing); });
}

std::unique_ptr<SdlImageLibrary> SdlImageLibrary::load(const std::string& file, std::string& why) {
  std::unique_ptr<SdlImageLibrary> image(new SdlImageLibrary(file));
  platform::RuntimeLibrary& l = image->library_;
  const bool complete = l.opened() && l.find("IMG_Load", image->Load) && l.find("IMG_SavePNG", image->SavePNG) &&
                        l.find("IMG_SavePNG_RW", image->SavePNG_RW);
  if (!complete) {
    why = l.why();
    return nullptr;
  }
  return image;
}

}  // namespace desktop

// The SDL_image functions the game calls, handed on to the library opened on first use. The
// game does not link SDL_image, so these are the only definitions it sees. The game does not
// export them, so the library's own calls to them bind inside the library; and were they
// exported, each hands on to the library's own definition, found in it alone.
extern "C" {

SDL_Surface* IMG_Load(const char* file) {
  const desktop::SdlImageLibrary* image = desktop::imageLibraryOrError();
  return image ? image->Load(file) : nullptr;
}

int IMG_SavePNG(SDL_Surface* surface, const char* file) {
  const desktop::SdlImageLibrary* image = desktop::imageLibraryOrError();
  return image ? image->SavePNG(surface, file) : -1;
}

int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
  const desktop::SdlImageLibrary* image = desktop::imageLibraryOrError();
  if (image) return image->SavePNG_RW(surface, dst, freedst);
  if (freedst && dst) SDL_RWclose(dst);  // as the library would have
  return -1;
}

}  // extern "C"
