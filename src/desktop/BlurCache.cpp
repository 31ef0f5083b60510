/*
 * Reads the pixels under the area, hashes them and compares the hash, cut and radius with those of
 * the last blur worked out. A match pastes the kept result back; anything else blurs in place and
 * replaces what is kept. One instance remembers one panel, so two panels sharing it would keep
 * displacing each other.
 */
#include "desktop/BlurCache.h"

namespace desktop {

uint64_t BlurCache::fingerprint(const std::vector<Uint32>& pixels) {
  // FNV-1a over whole pixels in four interleaved lanes (one long multiply chain is slow).
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t lane[4] = {1469598103934665603ull, 2, 3, 4};
  const size_t n = pixels.size();
  size_t i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ pixels[i + static_cast<size_t>(k)]) * kPrime;
  for (; i < n; ++i) lane[0] = (lane[0] ^ pixels[i]) * kPrime;
  return ((lane[0] * kPrime ^ lane[1]) * kPrime ^ lane[2]) * kPrime ^ lane[3];
}

void BlurCache::blur(Rasteriser& raster, const SDL_Rect& area, int radius) {
  if (radius < 1) return;
  const SDL_Rect cut = raster.copyOut(area, before_);
  if (cut.w <= 0 || cut.h <= 0) return;
  const uint64_t input = fingerprint(before_);
  const bool same = cut.x == area_.x && cut.y == area_.y && cut.w == area_.w && cut.h == area_.h && radius == radius_ &&
                    input == input_ && after_.size() == before_.size();
  if (same) {
    raster.copyIn(cut, after_);
    return;
  }
  // The kept result changes only here, together with its cut, radius and hash, so the four always
  // describe the same blur.
  raster.blurArea(cut, radius);
  raster.copyOut(cut, after_);
  area_ = cut;
  radius_ = radius;
  input_ = input;
  ++worked_;
}

}  // namespace desktop
