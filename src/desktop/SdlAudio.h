#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace desktop {

// Sounds through SDL_mixer: a clip is a WAV file under resources ("Audio/PWCore/PWGameSound"
// is resources/Audio/PWCore/PWGameSound.wav); each player owns one mixer channel, so clips
// played on one player cut each other off while another player's loop goes on.
class SdlAudio : public platform::AudioDevice {
 public:
  // nullptr with the error set when no audio output can be opened.
  static std::shared_ptr<SdlAudio> open(std::filesystem::path resourceRoot, std::string& error);

  std::shared_ptr<platform::AudioClip> loadClip(const std::string& resourcePath) override;
  std::unique_ptr<platform::AudioPlayer> createPlayer() override;

  struct Mixer;  // the open audio output, closed when its last clip and player are gone

 private:
  SdlAudio(std::filesystem::path root, std::shared_ptr<Mixer> mixer) : root_(std::move(root)), mixer_(std::move(mixer)) {}
  std::filesystem::path root_;
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace desktop
