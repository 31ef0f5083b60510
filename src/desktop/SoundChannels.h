#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// Sound samples ready to play: already in the output's format, rate and channel count.
struct SoundSamples {
  std::vector<Uint8> bytes;
};

// The game's mixer: numbered channels, each playing one clip once or over and over, summed into
// the output as SDL's audio thread asks for it (a clip played on a busy channel replaces what
// it played). Not locked: the owner holds SDL's audio lock around every call.
class SoundChannels {
 public:
  explicit SoundChannels(SDL_AudioFormat format) : format_(format) {}

  void resize(int channels) { channels_.resize(static_cast<size_t>(channels)); }
  int count() const { return static_cast<int>(channels_.size()); }
  void play(int channel, std::shared_ptr<const SoundSamples> clip, bool loop);
  void halt(int channel);  // -1: every channel
  bool playing(int channel) const;
  // Fills the output with the sum of what plays (silence where nothing does), clipped to the
  // format's range, and moves each channel on; a clip played once ends and frees its channel.
  void mixInto(Uint8* out, int bytes);

 private:
  struct Channel {
    std::shared_ptr<const SoundSamples> clip;
    size_t at = 0;
    bool loop = false;
  };
  void mixChannel(Channel& c, Uint8* out, int bytes);

  SDL_AudioFormat format_;
  std::vector<Channel> channels_;
};

// Reads a WAV file and converts it to the output's format, rate and channel count; nullptr with
// the error set (SDL's reason) when the file is not a sound SDL can read.
std::shared_ptr<const SoundSamples> loadSoundFile(const std::filesystem::path& file, const SDL_AudioSpec& output,
                                                  std::string& error);

}  // namespace desktop
