#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

#include "platform/RuntimeLibrary.h"

namespace platform {

// The FFmpeg functions a clip uses, from FFmpeg's libraries opened the first time a clip is:
// they and the hundred codec libraries behind them are not loaded before the first frame.
struct FfmpegLibrary {
  struct Files {
    std::string format, codec, scaler, utilities;
  };
  // The files of the FFmpeg the game was built against (their major versions).
  static Files builtAgainst();
  // The game's one copy, opened on the first call from any thread; nullptr with `why` saying
  // which library or function is missing when they cannot be (every later call says the same).
  static const FfmpegLibrary* shared(std::string& why);
  // Opens the given files; nullptr with `why` set when one of them or a function is missing.
  static std::unique_ptr<FfmpegLibrary> load(const Files& files, std::string& why);

  decltype(&::avformat_open_input) avformat_open_input = nullptr;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
  decltype(&::avformat_close_input) avformat_close_input = nullptr;
  decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
  decltype(&::av_read_frame) av_read_frame = nullptr;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
  decltype(&::avcodec_open2) avcodec_open2 = nullptr;
  decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
  decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
  decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
  decltype(&::av_packet_free) av_packet_free = nullptr;
  decltype(&::av_packet_unref) av_packet_unref = nullptr;
  decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
  decltype(&::av_frame_free) av_frame_free = nullptr;
  decltype(&::av_frame_unref) av_frame_unref = nullptr;
  decltype(&::av_strerror) av_strerror = nullptr;
  decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
  decltype(&::sws_scale) sws_scale = nullptr;
  decltype(&::sws_freeContext) sws_freeContext = nullptr;

 private:
  FfmpegLibrary(const Files& files);
  bool findAll(std::string& why);

  RuntimeLibrary format_, codec_, scaler_, utilities_;
};

}  // namespace platform
