/*
 * Mixes numbered channels of sound into an output buffer and loads WAV files into the form the
 * mixer needs. loadSoundFile() converts a whole clip up front, so mixInto() only adds bytes and
 * moves each channel's position on. A channel is free when its clip is null, which is how play(),
 * halt() and the end of a clip all speak to the mixer.
 */
#include "desktop/SoundChannels.h"

#include <algorithm>
#include <cstring>

namespace desktop {

void SoundChannels::play(int channel, std::shared_ptr<const SoundSamples> clip, bool loop) {
  if (channel < 0 || channel >= count()) return;
  Channel& c = channels_[static_cast<size_t>(channel)];
  // A null or empty clip silences the channel. mixChannel() relies on this: a looping clip with no
  // bytes would keep it going round without end.
  c.clip = clip && !clip->bytes.empty() ? std::move(clip) : nullptr;
  c.at = 0;
  c.loop = loop;
}

void SoundChannels::halt(int channel) {
  if (channel == -1) {
    for (auto& c : channels_) c.clip.reset();
  } else if (channel >= 0 && channel < count()) {
    channels_[static_cast<size_t>(channel)].clip.reset();
  }
}

bool SoundChannels::playing(int channel) const {
  return channel >= 0 && channel < count() && channels_[static_cast<size_t>(channel)].clip != nullptr;
}

void SoundChannels::mixInto(Uint8* out, int bytes) {
  // SDL_MixAudioFormat adds to what is there; the silence of every signed format is zero bytes.
  std::memset(out, 0, static_cast<size_t>(bytes));
  for (auto& c : channels_)
    if (c.clip) mixChannel(c, out, bytes);
}

void SoundChannels::mixChannel(Channel& c, Uint8* out, int bytes) {
  const std::vector<Uint8>& samples = c.clip->bytes;
  int done = 0;
  // One pass for each stretch of clip. A looping clip of 600 bytes fills a buffer of 1000 with 600
  // and then 400, and stays at 400 for the next call; played once, it leaves the last 400 bytes
  // silent.
  while (done < bytes && c.clip) {
    const size_t left = samples.size() - c.at;
    const int take = static_cast<int>(std::min(left, static_cast<size_t>(bytes - done)));
    SDL_MixAudioFormat(out + done, samples.data() + c.at, format_, static_cast<Uint32>(take), SDL_MIX_MAXVOLUME);
    done += take;
    c.at += static_cast<size_t>(take);
    if (c.at < samples.size()) continue;
    c.at = 0;
    // `samples` refers into the clip, which may go here; the loop's condition ends it before they
    // are read again.
    if (!c.loop) c.clip.reset();
  }
}

std::shared_ptr<const SoundSamples> loadSoundFile(const std::filesystem::path& file, const SDL_AudioSpec& output,
                                                  std::string& error) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) {
    error = SDL_GetError();
    return nullptr;
  }
  if (length == 0) {
    SDL_FreeWAV(data);
    error = "no samples in " + file.string();
    return nullptr;
  }
  SDL_AudioCVT convert;
  const int built = SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, output.format, output.channels,
                                      output.freq);
  // Negative is an error, 0 means the formats already match, and 1 that a conversion is needed.
  if (built < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(data);
    return nullptr;
  }
  auto samples = std::make_shared<SoundSamples>();
  // SDL converts in place and may need len_mult times the input's length on the way.
  samples->bytes.resize(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, convert.len_mult)));
  std::memcpy(samples->bytes.data(), data, length);
  SDL_FreeWAV(data);
  if (built > 0) {
    convert.buf = samples->bytes.data();
    convert.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&convert) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    length = static_cast<Uint32>(convert.len_cvt);
  }
  // Whole sample frames only, so a loop never lands between the bytes of one sample.
  const Uint32 frame = static_cast<Uint32>(SDL_AUDIO_BITSIZE(output.format) / 8 * output.channels);
  // For 16-bit stereo a frame is 4 bytes, so 1003 bytes are cut to 1000.
  samples->bytes.resize(frame > 0 ? length / frame * frame : length);
  samples->bytes.shrink_to_fit();
  return samples;
}

}  // namespace desktop
