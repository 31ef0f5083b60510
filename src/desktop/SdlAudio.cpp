/*
 * Plays WAV files through an SDL_mixer device that a background thread opens, with one mixer
 * channel to a player. SdlAudio, its clips and its players share one Mixer, so the device stays
 * open while one of them still holds it. Mixer::open() loads the clips queued meanwhile and then
 * sets ready, which play() checks first. The mutex guards the queue, the chunks and the channel
 * count; settled marks the end of opening, whether it worked or not.
 */
#include "desktop/SdlAudio.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "desktop/SdlMixerLibrary.h"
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
  std::unique_ptr<SdlMixerLibrary> mix;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  int players = 0;
  std::vector<std::weak_ptr<MixerClip>> waiting;  // clips asked for while the device opens

  // Undoes only the steps open() completed: the audio subsystem may have started although the
  // device never opened. The members go afterwards in reverse order, so mix is dropped before sdl.
  ~Mixer() {
    if (ready) {
      mix->HaltChannel(-1);
      mix->CloseAudio();
      mix->Quit();
    }
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void open();
  void settle(std::string why);
};

namespace {

struct MixerClip : platform::AudioClip {
  std::filesystem::path file;
  Mix_Chunk* chunk = nullptr;              // under the mixer's lock; set once the device is open
  std::shared_ptr<SdlAudio::Mixer> mixer;  // outlives the chunk
  ~MixerClip() override {
    // The guard ends with this body, before the mixer member is released; if that is the last
    // reference, the mutex must not be destroyed while locked.
    std::lock_guard guard(mixer->lock);
    if (chunk) mixer->mix->FreeChunk(chunk);
  }
};

// Bytes 44 AC 00 00 give 0x0000AC44, which is 44100. Widening before the shift keeps the top byte
// out of an int's sign bit.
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
    // A data chunk ahead of the format chunk gives 0, as no rate is known yet. 22050 bytes at
    // 44100 bytes a second last 0.5 seconds.
    if (id == "data") return byteRate > 0 ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.f;
    if (id == "fmt " && size >= 12) {
      unsigned char fmt[12];
      if (!in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return 0.f;
      byteRate = littleEndianAt(fmt + 8);
      // Chunks are padded to an even length, so an odd size skips one byte more. A 16-byte format
      // chunk leaves 4 to skip after the 12 read.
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
    // Tested before locking because open() holds the lock while it loads the waiting clips, and
    // the caller would stall until that was done.
    if (!clip || !mixer_->ready) return;  // dropped: a sound never plays late
    std::lock_guard guard(mixer_->lock);
    // -1 repeats until the channel is halted, 0 plays once.
    if (clip->chunk) mixer_->mix->PlayChannel(channel_, clip->chunk, loop_ ? -1 : 0);
  }
  void stop() override {
    if (mixer_->ready) mixer_->mix->HaltChannel(channel_);
  }
  bool isPlaying() const override { return mixer_->ready && mixer_->mix->Playing(channel_) != 0; }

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

// On the opening thread: SDL's audio, then SDL_mixer, then the device, then every clip asked
// for so far; only then are sounds let through.
void SdlAudio::Mixer::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return settle(SDL_GetError());
  audioStarted = true;
  std::string why;
  auto library = SdlMixerLibrary::load(why);
  if (!library) return settle(why);
  // 22050 samples a second, signed 16-bit, mono, in buffers of 1024 samples, about 46 ms each.
  if (library->OpenAudio(22050, AUDIO_S16SYS, 1, 1024) != 0) return settle(SDL_GetError());
  std::vector<std::shared_ptr<MixerClip>> clips;  // let go after the lock: a clip's end takes it
  {
    std::lock_guard guard(lock);
    mix = std::move(library);
    mix->QuerySpec(&frequency, &format, &channels);
    mix->AllocateChannels(players);
    for (auto& w : waiting)
      if (auto clip = w.lock()) {
        clip->chunk = mix->LoadWAV(clip->file.string().c_str());
        clips.push_back(std::move(clip));
      }
    waiting.clear();
    // Set under the same lock that emptied the queue, so loadClip() has either queued its clip in
    // time for the loop above or sees ready and loads it itself.
    ready = true;
  }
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
  // Waits for an opening still under way, since destroying a joinable std::thread ends the
  // program.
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
  // An absolute path would replace root_ when joined, and ".." could climb out of it; a name with
  // two dots anywhere in it is refused too.
  if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath[0] == '/') return nullptr;
  auto clip = std::make_shared<MixerClip>();
  clip->mixer = mixer_;
  clip->file = root_ / (resourcePath + ".wav");
  clip->seconds = wavFileSeconds(clip->file);
  if (clip->seconds <= 0.f) return nullptr;  // missing, or not a sound
  clip->path = resourcePath;
  std::lock_guard guard(mixer_->lock);
  // After a failed opening neither branch applies: the clip keeps its length but gets no chunk.
  if (mixer_->ready) clip->chunk = mixer_->mix->LoadWAV(clip->file.string().c_str());
  else if (!mixer_->settled) mixer_->waiting.push_back(clip);
  return clip;
}

std::unique_ptr<platform::AudioPlayer> SdlAudio::createPlayer() {
  std::lock_guard guard(mixer_->lock);
  // The count doubles as the next channel number. Two players made before the opening take 0 and 1
  // and open() allocates 2 channels; a third then takes 2 and raises the total to 3.
  const int channel = mixer_->players++;
  if (mixer_->ready) mixer_->mix->AllocateChannels(mixer_->players);
  return std::make_unique<MixerPlayer>(mixer_, channel);
}

}  // namespace desktop
