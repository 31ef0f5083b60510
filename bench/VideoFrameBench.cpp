// A clip's picture on screen: decoding the next picture of the tutorial clip (540 x 960) and
// drawing it over the frame, on the thread that draws. The game decodes on a thread of its
// own, so the draw alone is what a frame pays while a clip plays.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "desktop/OffscreenSurface.h"
#include "desktop/Rasteriser.h"
#include "desktop/SdlSystems.h"
#include "desktop/VideoDrawer.h"
#include "platform/FfmpegClip.h"

namespace {

const std::string kTutorialClip = std::string(WOBBLET_RESOURCES_BUILD) + "/Videos/PWApp/ATutVid.mp4";

enum class ClipWork { DecodeAndDraw, DecodeOnly, DrawOnly };

void clipFrame(benchmark::State& state, ClipWork work) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  auto surface = sdl ? desktop::OffscreenSurface::create(540, 960, error) : nullptr;
  if (!surface) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto clip = std::make_unique<platform::FfmpegClip>(kTutorialClip);
  std::shared_ptr<platform::VideoFrame> picture = clip->next();
  for (auto _ : state) {
    if (work != ClipWork::DrawOnly) {
      picture = clip->next();
      if (!picture) {  // the clip's end: start it again, off the clock
        state.PauseTiming();
        clip = std::make_unique<platform::FfmpegClip>(kTutorialClip);
        picture = clip->next();
        state.ResumeTiming();
      }
    }
    if (work != ClipWork::DecodeOnly) {
      desktop::Rasteriser raster(surface->surface());
      desktop::VideoDrawer::drawPicture(raster, *picture, 1.f);
    }
    benchmark::DoNotOptimize(picture->pixels.data());
  }
}

void BM_ClipFrameDecodeAndDraw(benchmark::State& state) { clipFrame(state, ClipWork::DecodeAndDraw); }
void BM_ClipFrameDecodeOnly(benchmark::State& state) { clipFrame(state, ClipWork::DecodeOnly); }
void BM_ClipFrameDrawOnly(benchmark::State& state) { clipFrame(state, ClipWork::DrawOnly); }
BENCHMARK(BM_ClipFrameDecodeAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipFrameDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipFrameDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace
