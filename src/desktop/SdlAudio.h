#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Audio.h"

namespace desktop {

// Sounds through SDL_mixer: a clip is a WAV file under resources ("Audio/PWCore/PWGameSound"
// is resources/Audio/PWCore/PWGameSound.wav); each player owns one mixer channel, so clips
// played on one player cut each other off while another player's loop goes on.
//
// The sound device opens on a thread of its own, so a slow or failing device (SDL probing for
// a sound card that is not there) never holds up the first frame. Clips and players can be made
// at once; a sound played before the device is ready, or on a machine without one, is dropped,
// never kept to play late.
class SdlAudio : public platform::AudioDevice {
 public:
  // Starts opening the device and returns at once. SDL must be up (SdlSystems) and no other
  // thread may start or stop SDL subsystems while the device opens. beforeOpening runs first on
  // the opening thread; onFailure gets the reason when no sound output can be opened.
  static std::shared_ptr<SdlAudio> openInBackground(std::filesystem::path resourceRoot,
                                                    std::function<void(const std::string&)> onFailure = {},
                                                    std::function<void()> beforeOpening = {});
  // Opens the device and waits for it: nullptr with the error set when no output can be opened.
  static std::shared_ptr<SdlAudio> open(std::filesystem::path resourceRoot, std::string& error);
  ~SdlAudio() override;

  // Blocks until the device has opened (true) or failed (false, with the error set).
  bool waitUntilSettled(std::string& error) const;
  bool ready() const;

  std::shared_ptr<platform::AudioClip> loadClip(const std::string& resourcePath) override;
  std::unique_ptr<platform::AudioPlayer> createPlayer() override;

  struct Mixer;  // the sound output, closed when its last clip and player are gone

 private:
  SdlAudio(std::filesystem::path root, std::shared_ptr<Mixer> mixer) : root_(std::move(root)), mixer_(std::move(mixer)) {}
  std::filesystem::path root_;
  std::shared_ptr<Mixer> mixer_;
  std::thread opener_;
};

}  // namespace desktop
