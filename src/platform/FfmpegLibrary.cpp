/*
 * Opens FFmpeg's four shared libraries at run time and fills the struct's function pointers from
 * them. shared() hands out the one copy, made by load() from the file names of builtAgainst().
 * load() gives back a table only when all four files opened and findAll() found every function, so
 * a holder may call any of them without a null check.
 */
#include "platform/FfmpegLibrary.h"

extern "C" {
#include <libavutil/avutil.h>
}

namespace platform {

namespace {

// "avcodec" with major version 60 gives "libavcodec.so.60".
std::string ffmpegFile(const char* name, int major) { return std::string("lib") + name + ".so." + std::to_string(major); }

}  // namespace

// The major versions must match the headers, because struct fields are read directly and their
// layout may change between majors.
FfmpegLibrary::Files FfmpegLibrary::builtAgainst() {
  return {ffmpegFile("avformat", LIBAVFORMAT_VERSION_MAJOR), ffmpegFile("avcodec", LIBAVCODEC_VERSION_MAJOR),
          ffmpegFile("swscale", LIBSWSCALE_VERSION_MAJOR), ffmpegFile("avutil", LIBAVUTIL_VERSION_MAJOR)};
}

const FfmpegLibrary* FfmpegLibrary::shared(std::string& why) {
  return openedOnce<FfmpegLibrary>(why, [](std::string& missing) { return load(builtAgainst(), missing); });
}

std::unique_ptr<FfmpegLibrary> FfmpegLibrary::load(const Files& files, std::string& why) {
  std::unique_ptr<FfmpegLibrary> ff(new FfmpegLibrary(files));
  for (const RuntimeLibrary* l : {&ff->format_, &ff->codec_, &ff->scaler_, &ff->utilities_})
    if (!l->opened()) {
      // The first library that did not open, in the order of the loop, gives the reason.
      why = l->why();
      return nullptr;
    }
  if (!ff->findAll(why)) return nullptr;
  return ff;
}

FfmpegLibrary::FfmpegLibrary(const Files& files)
    : format_(files.format), codec_(files.codec), scaler_(files.scaler), utilities_(files.utilities) {}

// The && chain stops at the first function not found, so the later pointers stay null and load()
// drops the whole table.
bool FfmpegLibrary::findAll(std::string& why) {
  const bool complete =
      format_.find("avformat_open_input", avformat_open_input) &&
      format_.find("avformat_find_stream_info", avformat_find_stream_info) &&
      format_.find("avformat_close_input", avformat_close_input) &&
      format_.find("av_find_best_stream", av_find_best_stream) && format_.find("av_read_frame", av_read_frame) &&
      codec_.find("avcodec_alloc_context3", avcodec_alloc_context3) &&
      codec_.find("avcodec_parameters_to_context", avcodec_parameters_to_context) &&
      codec_.find("avcodec_open2", avcodec_open2) && codec_.find("avcodec_free_context", avcodec_free_context) &&
      codec_.find("avcodec_send_packet", avcodec_send_packet) &&
      codec_.find("avcodec_receive_frame", avcodec_receive_frame) && codec_.find("av_packet_alloc", av_packet_alloc) &&
      codec_.find("av_packet_free", av_packet_free) && codec_.find("av_packet_unref", av_packet_unref) &&
      utilities_.find("av_frame_alloc", av_frame_alloc) && utilities_.find("av_frame_free", av_frame_free) &&
      utilities_.find("av_frame_unref", av_frame_unref) && utilities_.find("av_strerror", av_strerror) &&
      scaler_.find("sws_getCachedContext", sws_getCachedContext) && scaler_.find("sws_scale", sws_scale) &&
      scaler_.find("sws_freeContext", sws_freeContext);
  if (complete) return true;
  for (const RuntimeLibrary* l : {&format_, &codec_, &scaler_, &utilities_})
    if (!l->why().empty()) why = l->why();
  return false;
}

}  // namespace platform
