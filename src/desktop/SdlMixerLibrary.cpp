/*
 * Fills a table of SDL_mixer function pointers from the shared library, so that callers reach it
 * without linking to it.
 */
#include "desktop/SdlMixerLibrary.h"

#include <SDL.h>

namespace desktop {

namespace {

constexpr const char* kMixerLibraryFile = "libSDL2_mixer-2.0.so.0";

}  // namespace

SdlMixerLibrary::SdlMixerLibrary() : library_(kMixerLibraryFile) {}

std::unique_ptr<SdlMixerLibrary> SdlMixerLibrary::load(std::string& error) {
  std::unique_ptr<SdlMixerLibrary> mix(new SdlMixerLibrary());
  platform::RuntimeLibrary& l = mix->library_;
  // The chain stops at the first lookup that fails, so a table is handed out complete or not at
  // all.
  const bool complete = l.opened() && l.find("Mix_OpenAudio", mix->OpenAudio) && l.find("Mix_QuerySpec", mix->QuerySpec) &&
                        l.find("Mix_AllocateChannels", mix->AllocateChannels) && l.find("Mix_LoadWAV", mix->LoadWAV) &&
                        l.find("Mix_FreeChunk", mix->FreeChunk) && l.find("Mix_PlayChannel", mix->PlayChannel) &&
                        l.find("Mix_HaltChannel", mix->HaltChannel) && l.find("Mix_Playing", mix->Playing) &&
                        l.find("Mix_CloseAudio", mix->CloseAudio) && l.find("Mix_Quit", mix->Quit);
  if (!complete) {
    // Copied before returning, because l belongs to mix, which is destroyed on the way out.
    error = l.why();
    return nullptr;
  }
  return mix;
}

}  // namespace desktop
