#include "desktop/SdlMixerLibrary.h"

#include <SDL.h>

namespace desktop {

namespace {

constexpr const char* kMixerLibraryFile = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool findMixerFunction(void* handle, const char* name, Function& into, std::string& error) {
  into = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
  if (!into) error = std::string("SDL_mixer lacks ") + name;
  return into != nullptr;
}

}  // namespace

std::unique_ptr<SdlMixerLibrary> SdlMixerLibrary::load(std::string& error) {
  std::unique_ptr<SdlMixerLibrary> mix(new SdlMixerLibrary());
  mix->handle_ = SDL_LoadObject(kMixerLibraryFile);
  if (!mix->handle_) {
    error = SDL_GetError();
    return nullptr;
  }
  void* h = mix->handle_;
  const bool complete = findMixerFunction(h, "Mix_OpenAudio", mix->OpenAudio, error) &&
                        findMixerFunction(h, "Mix_QuerySpec", mix->QuerySpec, error) &&
                        findMixerFunction(h, "Mix_AllocateChannels", mix->AllocateChannels, error) &&
                        findMixerFunction(h, "Mix_LoadWAV", mix->LoadWAV, error) &&
                        findMixerFunction(h, "Mix_FreeChunk", mix->FreeChunk, error) &&
                        findMixerFunction(h, "Mix_PlayChannel", mix->PlayChannel, error) &&
                        findMixerFunction(h, "Mix_HaltChannel", mix->HaltChannel, error) &&
                        findMixerFunction(h, "Mix_Playing", mix->Playing, error) &&
                        findMixerFunction(h, "Mix_CloseAudio", mix->CloseAudio, error) &&
                        findMixerFunction(h, "Mix_Quit", mix->Quit, error);
  return complete ? std::move(mix) : nullptr;
}

SdlMixerLibrary::~SdlMixerLibrary() {
  if (handle_) SDL_UnloadObject(handle_);
}

}  // namespace desktop
