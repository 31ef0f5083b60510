#include "desktop/MaskLayer.h"

#include <atomic>

#include "desktop/DisplayList.h"

namespace desktop {

// Numbers are never reused, so a list cannot mistake a new layer for an old one that was let go.
uint64_t newLayerNumber() {
  static std::atomic<uint64_t> made{0};
  return ++made;
}

SharedMask MaskLayer::make(AlphaMask mask) {
  auto layer = std::make_shared<MaskLayer>();
  layer->mask = std::move(mask);
  layer->id = newLayerNumber();
  return layer;
}

void blendLayer(Rasteriser& raster, DisplayList* list, const SharedMask& layer, int x, int y, SDL_Color colour) {
  if (!layer) return;
  if (list && raster.recording()) list->layer(raster.drawingArea(), layer, x, y, colour);
  else raster.blendMask(layer->mask, x, y, colour);
}

}  // namespace desktop
