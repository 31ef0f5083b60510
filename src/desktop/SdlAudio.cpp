#include "desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

namespace desktop {

struct SdlAudio::Mixer {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  int players = 0;
  ~Mixer() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

namespace {

struct MixerClip : platform::AudioClip {
  Mix_Chunk* chunk = nullptr;
  std::shared_ptr<SdlAudio::Mixer> mixer;  // outlives the chunk
  ~MixerClip() override {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

class MixerPlayer : public platform::AudioPlayer {
 public:
  MixerPlayer(std::shared_ptr<SdlAudio::Mixer> mixer, int channel) : mixer_(std::move(mixer)), channel_(channel) {}
  ~MixerPlayer() override { Mix_HaltChannel(channel_); }
  void setClip(std::shared_ptr<platform::AudioClip> clip) override { clip_ = std::move(clip); }
  std::shared_ptr<platform::AudioClip> clip() const override { return clip_; }
  void setLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }
  void play() override {
    auto* clip = dynamic_cast<MixerClip*>(clip_.get());
    if (!clip || !clip->chunk) return;
    Mix_PlayChannel(channel_, clip->chunk, loop_ ? -1 : 0);
  }
  void stop() override { Mix_HaltChannel(channel_); }
  bool isPlaying() const override { return Mix_Playing(channel_) != 0; }

 private:
  std::shared_ptr<SdlAudio::Mixer> mixer_;
  int channel_;
  std::shared_ptr<platform::AudioClip> clip_;
  bool loop_ = false;
};

}  // namespace

std::shared_ptr<SdlAudio> SdlAudio::open(std::filesystem::path resourceRoot, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto mixer = std::make_shared<Mixer>();
  Mix_QuerySpec(&mixer->frequency, &mixer->format, &mixer->channels);
  Mix_AllocateChannels(0);
  return std::shared_ptr<SdlAudio>(new SdlAudio(std::move(resourceRoot), std::move(mixer)));
}

std::shared_ptr<platform::AudioClip> SdlAudio::loadClip(const std::string& resourcePath) {
  if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath[0] == '/') return nullptr;
  const auto file = root_ / (resourcePath + ".wav");
  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  if (!chunk) return nullptr;
  auto clip = std::make_shared<MixerClip>();
  clip->path = resourcePath;
  clip->chunk = chunk;
  clip->mixer = mixer_;
  const int bytesPerSecond = mixer_->frequency * mixer_->channels * static_cast<int>(SDL_AUDIO_BITSIZE(mixer_->format) / 8);
  clip->seconds = bytesPerSecond > 0 ? static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSecond) : 0.f;
  return clip;
}

std::unique_ptr<platform::AudioPlayer> SdlAudio::createPlayer() {
  const int channel = mixer_->players++;
  Mix_AllocateChannels(mixer_->players);
  return std::make_unique<MixerPlayer>(mixer_, channel);
}

}  // namespace desktop
