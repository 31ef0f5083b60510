#pragma once
#include <SDL_mixer.h>

#include <memory>
#include <string>

#include "platform/RuntimeLibrary.h"

namespace desktop {

// SDL_mixer opened at run time, the first time a sound is wanted: the game does not load it
// (and the codec libraries it pulls in) before its first frame, nor at all where nothing opens
// a sound device.
struct SdlMixerLibrary {
  // nullptr with the error set when the library or one of its functions is missing.
  static std::unique_ptr<SdlMixerLibrary> load(std::string& error);

  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;

 private:
  SdlMixerLibrary();
  platform::RuntimeLibrary library_;
};

}  // namespace desktop
