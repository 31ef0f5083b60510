#include "desktop/MaskLayer.h"

#include <atomic>

#include "desktop/DisplayList.h"

namespace desktop {

SharedMask MaskLayer::make(AlphaMask mask) {
  // Numbers are never reused, so a list cannot mistake a new layer for an old one that was let go.
  static std::atomic<uint64_t> made{0};
  auto layer = std::make_shared<MaskLayer>();
  layer->mask = std::move(mask);
  layer->id = ++made;
  return layer;
}

void blendLayer(Rasteriser& raster, DisplayList* list, const SharedMask& layer, int x, int y, SDL_Color colour) {
  if (!layer) return;
  if (list && raster.recording()) list->layer(raster.drawingArea(), layer, x, y, colour);
  else raster.blendMask(layer->mask, x, y, colour);
}

}  // namespace desktop
