#include "desktop/SdlAudio.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "desktop/SoundChannels.h"
#include "desktop/SdlSystems.h"

namespace desktop {

namespace {
struct MixerClip;
}

struct SdlAudio::Mixer {
  std::shared_ptr<SdlSystems> sdl;  // SDL outlives the sound output
  std::atomic<bool> ready{false};   // read without the lock, so a sound before it is dropped at once
  mutable std::mutex lock;
  mutable std::condition_variable settledChanged;
  bool settled = false;
  bool audioStarted = false;
  std::string error;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec spec{};
  std::unique_ptr<SoundChannels> sounds;  // under SDL's lock of the device once it plays
  int players = 0;
  std::vector<std::weak_ptr<MixerClip>> waiting;  // clips asked for while the device opens

  ~Mixer() {
    if (device != 0) SDL_CloseAudioDevice(device);  // stops SDL's audio thread before the channels go
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // SDL's audio lock of the device, held while the game changes what the channels play.
  struct DeviceLock {
    SDL_AudioDeviceID device;
    explicit DeviceLock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device); }
  };
  void open();
  void settle(std::string why);
};

namespace {

struct MixerClip : platform::AudioClip {
  std::filesystem::path file;
  std::shared_ptr<const SoundSamples> samples;  // under the mixer's lock; set once the device is open
};

// The clip's samples in the output's format; nullptr (the clip stays silent) when SDL cannot read it.
std::shared_ptr<const SoundSamples> mixerSamples(const MixerClip& clip, const SDL_AudioSpec& output) {
  std::string ignored;  // its length was read already: a file SDL cannot decode just plays nothing
  return loadSoundFile(clip.file, output, ignored);
}

void mixSounds(void* sounds, Uint8* out, int bytes) { static_cast<SoundChannels*>(sounds)->mixInto(out, bytes); }

uint32_t littleEndianAt(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A WAV file's length from its header (its data size over its byte rate), without reading its
// samples or needing the sound device; 0 when the header cannot be understood.
float wavFileSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::string(riff, riff + 4) != "RIFF") return 0.f;
  uint32_t byteRate = 0;
  unsigned char head[8];
  while (in.read(reinterpret_cast<char*>(head), sizeof head)) {
    const std::string id(head, head + 4);
    const uint32_t size = littleEndianAt(head + 4);
    if (id == "data") return byteRate > 0 ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.f;
    if (id == "fmt " && size >= 12) {
      unsigned char fmt[12];
      if (!in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return 0.f;
      byteRate = littleEndianAt(fmt + 8);
      in.seekg(size - sizeof fmt + (size & 1), std::ios::cur);
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0.f;
}

class MixerPlayer : public platform::AudioPlayer {
 public:
  MixerPlayer(std::shared_ptr<SdlAudio::Mixer> mixer, int channel) : mixer_(std::move(mixer)), channel_(channel) {}
  ~MixerPlayer() override { stop(); }
  void setClip(std::shared_ptr<platform::AudioClip> clip) override { clip_ = std::move(clip); }
  std::shared_ptr<platform::AudioClip> clip() const override { return clip_; }
  void setLoop(bool loop) override { loop_ = loop; }
  bool loop() const override { return loop_; }
  void play() override {
    auto* clip = dynamic_cast<MixerClip*>(clip_.get());
    if (!clip || !mixer_->ready) return;  // dropped: a sound never plays late
    std::lock_guard guard(mixer_->lock);
    if (!clip->samples) return;
    SdlAudio::Mixer::DeviceLock playing(mixer_->device);
    mixer_->sounds->play(channel_, clip->samples, loop_);
  }
  void stop() override {
    if (!mixer_->ready) return;
    SdlAudio::Mixer::DeviceLock playing(mixer_->device);
    mixer_->sounds->halt(channel_);
  }
  bool isPlaying() const override {
    if (!mixer_->ready) return false;
    SdlAudio::Mixer::DeviceLock playing(mixer_->device);
    return mixer_->sounds->playing(channel_);
  }

 private:
  std::shared_ptr<SdlAudio::Mixer> mixer_;
  int channel_;
  std::shared_ptr<platform::AudioClip> clip_;
  bool loop_ = false;
};

}  // namespace

void SdlAudio::Mixer::settle(std::string why) {
  {
    std::lock_guard guard(lock);
    settled = true;
    error = std::move(why);
  }
  settledChanged.notify_all();
}

// On the opening thread: SDL's audio, then the device (in the sounds' own format: SDL converts
// for the card), then every clip asked for so far; only then are sounds let through.
void SdlAudio::Mixer::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return settle(SDL_GetError());
  audioStarted = true;
  sounds = std::make_unique<SoundChannels>(AUDIO_S16SYS);
  SDL_AudioSpec wanted{};
  wanted.freq = 22050;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = mixSounds;
  wanted.userdata = sounds.get();
  const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec, 0);
  if (opened == 0) return settle(SDL_GetError());
  std::vector<std::shared_ptr<MixerClip>> clips;  // let go after the lock
  {
    std::lock_guard guard(lock);
    device = opened;
    sounds->resize(players);  // every player made so far; the device is still paused
    for (auto& w : waiting)
      if (auto clip = w.lock()) {
        clip->samples = mixerSamples(*clip, spec);
        clips.push_back(std::move(clip));
      }
    waiting.clear();
    ready = true;
  }
  SDL_PauseAudioDevice(device, 0);
  settle("");
}

std::shared_ptr<SdlAudio> SdlAudio::openInBackground(std::filesystem::path resourceRoot,
                                                     std::function<void(const std::string&)> onFailure,
                                                     std::function<void()> beforeOpening) {
  auto mixer = std::make_shared<Mixer>();
  std::string error;
  mixer->sdl = SdlSystems::acquire(error);
  std::shared_ptr<SdlAudio> audio(new SdlAudio(std::move(resourceRoot), mixer));
  if (!mixer->sdl) {
    mixer->settle(error);
    if (onFailure) onFailure(error);
    return audio;
  }
  audio->opener_ = std::thread([mixer, onFailure = std::move(onFailure), beforeOpening = std::move(beforeOpening)] {
    if (beforeOpening) beforeOpening();
    mixer->open();
    if (!mixer->ready && onFailure) onFailure(mixer->error);
    SDL_TLSCleanup();  // SDL's error text for this thread, which SDL frees only for its own threads
  });
  return audio;
}

std::shared_ptr<SdlAudio> SdlAudio::open(std::filesystem::path resourceRoot, std::string& error) {
  auto audio = openInBackground(std::move(resourceRoot));
  return audio->waitUntilSettled(error) ? audio : nullptr;
}

SdlAudio::~SdlAudio() {
  if (opener_.joinable()) opener_.join();
}

bool SdlAudio::waitUntilSettled(std::string& error) const {
  std::unique_lock guard(mixer_->lock);
  mixer_->settledChanged.wait(guard, [&] { return mixer_->settled; });
  error = mixer_->error;
  return mixer_->ready;
}

bool SdlAudio::ready() const { return mixer_->ready; }

std::shared_ptr<platform::AudioClip> SdlAudio::loadClip(const std::string& resourcePath) {
  if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath[0] == '/') return nullptr;
  auto clip = std::make_shared<MixerClip>();
  clip->file = root_ / (resourcePath + ".wav");
  clip->seconds = wavFileSeconds(clip->file);
  if (clip->seconds <= 0.f) return nullptr;  // missing, or not a sound
  clip->path = resourcePath;
  std::lock_guard guard(mixer_->lock);
  if (mixer_->ready) clip->samples = mixerSamples(*clip, mixer_->spec);
  else if (!mixer_->settled) mixer_->waiting.push_back(clip);
  return clip;
}

std::unique_ptr<platform::AudioPlayer> SdlAudio::createPlayer() {
  std::lock_guard guard(mixer_->lock);
  const int channel = mixer_->players++;
  if (mixer_->ready) {
    Mixer::DeviceLock held(mixer_->device);
    mixer_->sounds->resize(mixer_->players);
  }
  return std::make_unique<MixerPlayer>(mixer_, channel);
}

}  // namespace desktop
