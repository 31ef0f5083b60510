/*
 * Opens a clip through the FFmpeg functions found at run time and turns its video stream into
 * RGB32 pictures, one for each call of next(). The constructor goes from container to stream to
 * decoder, each step needing the one before. next() then feeds packets to the decoder until
 * receive() gets a picture, which convert() copies into a new VideoFrame with its time in seconds.
 * Packet, decoded frame and converter are reused from call to call, so calls must not overlap.
 */
#include "platform/FfmpegClip.h"

#include <stdexcept>

#include "platform/FfmpegLibrary.h"

namespace platform {

namespace {

std::string ffmpegReason(const FfmpegLibrary& ff, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  ff.av_strerror(code, text, sizeof text);
  return text;
}

void ffmpegCheck(const FfmpegLibrary& ff, int code, const std::string& what) {
  if (code < 0) throw std::runtime_error(what + ": " + ffmpegReason(ff, code));
}

const FfmpegLibrary& ffmpegFor(const std::string& file) {
  std::string why;
  const FfmpegLibrary* ff = FfmpegLibrary::shared(why);
  if (!ff) throw std::runtime_error("cannot open " + file + ": the video libraries are missing: " + why);
  return *ff;
}

// Larger clips are refused rather than decoded into hundreds of megabytes.
constexpr int kMaxSide = 4096;
constexpr size_t kScalerSlack = 64;

}  // namespace

FfmpegClip::FfmpegClip(const std::string& file) : ff_(ffmpegFor(file)) {
  try {
    ffmpegCheck(ff_, ff_.avformat_open_input(&format_, file.c_str(), nullptr, nullptr), "cannot open " + file);
    ffmpegCheck(ff_, ff_.avformat_find_stream_info(format_, nullptr), "no stream information in " + file);
    const AVCodec* decoder = nullptr;
    stream_ = ff_.av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    ffmpegCheck(ff_, stream_, "no video stream in " + file);
    AVStream* stream = format_->streams[stream_];
    codec_ = ff_.avcodec_alloc_context3(decoder);
    if (!codec_) throw std::runtime_error("out of memory opening " + file);
    ffmpegCheck(ff_, ff_.avcodec_parameters_to_context(codec_, stream->codecpar), "bad codec parameters in " + file);
    codec_->thread_count = 2;
    ffmpegCheck(ff_, ff_.avcodec_open2(codec_, decoder, nullptr), "cannot decode " + file);
    width_ = codec_->width;
    height_ = codec_->height;
    // Both limits are inclusive: 4096 x 4096 still passes, at 64 MB a picture.
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide)
      throw std::runtime_error("unsupported picture size in " + file);
    timeBase_ = av_q2d(stream->time_base);
    // An unknown rate has a zero in it and keeps the default of 1/30 s; 25/1 gives 0.04 s.
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
      frameSeconds_ = 1.0 / av_q2d(stream->avg_frame_rate);
    // The stream counts its length in its own time base, the container in AV_TIME_BASE units
    // (2500000 is 2.5 s); with neither known, seconds_ stays 0.
    if (stream->duration > 0)
      seconds_ = static_cast<double>(stream->duration) * timeBase_;
    else if (format_->duration > 0)
      seconds_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
    decoded_ = ff_.av_frame_alloc();
    packet_ = ff_.av_packet_alloc();
    if (!decoded_ || !packet_) throw std::runtime_error("out of memory opening " + file);
  } catch (...) {
    // A constructor that throws gets no destructor call, so what was opened so far is freed here.
    release();
    throw;
  }
}

FfmpegClip::~FfmpegClip() { release(); }

// Works on a half-built clip too, as FFmpeg's free functions accept pointers that are still null.
void FfmpegClip::release() {
  ff_.sws_freeContext(scaler_);
  scaler_ = nullptr;
  ff_.av_packet_free(&packet_);
  ff_.av_frame_free(&decoded_);
  ff_.avcodec_free_context(&codec_);
  ff_.avformat_close_input(&format_);
}

std::shared_ptr<VideoFrame> FfmpegClip::next() {
  std::shared_ptr<VideoFrame> picture;
  while (!receive(picture)) {
    if (drained_) return nullptr;
    const int read = ff_.av_read_frame(format_, packet_);
    if (read == AVERROR_EOF) {
      drained_ = true;
      // A null packet tells the decoder that no more will come; it then gives out the pictures it
      // held back, and after the last one receive() stays false.
      ffmpegCheck(ff_, ff_.avcodec_send_packet(codec_, nullptr), "cannot finish decoding");
      continue;
    }
    ffmpegCheck(ff_, read, "cannot read the clip");
    if (packet_->stream_index == stream_) {
      const int sent = ff_.avcodec_send_packet(codec_, packet_);
      ff_.av_packet_unref(packet_);
      ffmpegCheck(ff_, sent, "broken picture data");
    } else {
      ff_.av_packet_unref(packet_);
    }
  }
  return picture;
}

// False means no picture yet (EAGAIN) or none left (EOF); next() tells them apart by drained_.
bool FfmpegClip::receive(std::shared_ptr<VideoFrame>& out) {
  const int got = ff_.avcodec_receive_frame(codec_, decoded_);
  if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return false;
  ffmpegCheck(ff_, got, "broken picture data");
  out = convert();
  ff_.av_frame_unref(decoded_);
  return true;
}

std::shared_ptr<VideoFrame> FfmpegClip::convert() {
  if (decoded_->width != width_ || decoded_->height != height_)
    throw std::runtime_error("the picture size changes inside the clip");
  // The same converter comes back as long as the pixel format does not change.
  scaler_ = ff_.sws_getCachedContext(scaler_, width_, height_, static_cast<AVPixelFormat>(decoded_->format), width_,
                                 height_, AV_PIX_FMT_RGB32, SWS_POINT, nullptr, nullptr, nullptr);
  if (!scaler_) throw std::runtime_error("cannot convert the clip's pictures");
  auto picture = std::make_shared<VideoFrame>();
  picture->width = width_;
  picture->height = height_;
  // The converter's wide stores may run a little past the last row's end.
  picture->pixels.resize(static_cast<size_t>(width_) * height_ + kScalerSlack);
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture->pixels.data()), nullptr, nullptr, nullptr};
  int strides[4] = {width_ * 4, 0, 0, 0};
  ff_.sws_scale(scaler_, decoded_->data, decoded_->linesize, 0, height_, planes, strides);
  const int64_t stamp = decoded_->best_effort_timestamp;
  // Without a timestamp the time is the picture's number times the frame length: at 25 a second
  // the third (decodedCount_ 2) gets 0.08 s.
  picture->time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * timeBase_ : decodedCount_ * frameSeconds_;
  ++decodedCount_;
  return picture;
}

}  // namespace platform
