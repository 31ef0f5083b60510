#include "desktop/ListPainter.h"

#include <algorithm>

namespace desktop {

namespace {

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// A band's changed tiles are painted as one rectangle round them all: the clean tiles inside
// it come out as they were, and each command is set up once for the band instead of once for
// each run of tiles. Not where a read-back step reaches: its area is painted again only with
// the step, which runs only over changed tiles.
void ListPainter::planAreas(const DisplayList& list, const DirtyTiles& tiles) {
  std::vector<SDL_Rect> readBacks;
  for (const DisplayList::Command& c : list.commands())
    if (c.kind == DisplayList::Kind::ReadBack) readBacks.push_back(c.bounds);
  const int bands = (tiles.rows() + kTileRowsPerBand - 1) / kTileRowsPerBand;
  areas_.resize(static_cast<size_t>(bands));
  for (int b = 0; b < bands; ++b) {
    auto& areas = areas_[static_cast<size_t>(b)];
    areas.clear();
    for (int r = b * kTileRowsPerBand; r < std::min(tiles.rows(), (b + 1) * kTileRowsPerBand); ++r)
      areas.insert(areas.end(), tiles.spans(r).begin(), tiles.spans(r).end());
    if (areas.size() < 2) continue;
    SDL_Rect round = areas.front();
    for (const SDL_Rect& a : areas) SDL_UnionRect(&round, &a, &round);
    if (std::none_of(readBacks.begin(), readBacks.end(), [&](const SDL_Rect& r) { return overlaps(r, round); }))
      areas.assign(1, round);
  }
}

void ListPainter::sort(const DisplayList& list) {
  bins_.resize(areas_.size());
  for (auto& bin : bins_) bin.clear();
  next_.assign(bins_.size(), 0);
  constexpr int kBandHeight = DirtyTiles::kTile * kTileRowsPerBand;
  const auto& commands = list.commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    const SDL_Rect& b = commands[i].bounds;
    if (commands[i].kind == DisplayList::Kind::ReadBack) continue;  // runs on its own
    const int first = std::max(0, b.y / kBandHeight);
    const int last = std::min(static_cast<int>(bins_.size()) - 1, (b.y + b.h - 1) / kBandHeight);
    for (int band = first; band <= last; ++band) {
      const auto& areas = areas_[static_cast<size_t>(band)];
      if (std::any_of(areas.begin(), areas.end(), [&](const SDL_Rect& a) { return overlaps(a, b); }))
        bins_[static_cast<size_t>(band)].push_back(static_cast<uint32_t>(i));
    }
  }
}

void ListPainter::paintBand(Rasteriser& raster, const DisplayList& list, int band, uint32_t end) {
  const auto& commands = list.commands();
  const auto& mine = bins_[static_cast<size_t>(band)];
  size_t& next = next_[static_cast<size_t>(band)];
  const size_t first = next;
  while (next < mine.size() && mine[next] < end) ++next;
  if (first == next) return;
  for (const SDL_Rect& area : areas_[static_cast<size_t>(band)]) {
    Rasteriser inside(raster, area);
    for (size_t k = first; k < next; ++k) {
      const DisplayList::Command& command = commands[mine[k]];
      if (overlaps(command.bounds, area)) list.replay(command, inside);
    }
  }
}

void ListPainter::paint(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles) {
  planAreas(list, tiles);
  sort(list);
  const auto& commands = list.commands();
  busyBands_.clear();
  for (size_t b = 0; b < bins_.size(); ++b)
    if (!bins_[b].empty()) busyBands_.push_back(static_cast<int>(b));
  // Waking the helpers costs more than a few tiles take to paint.
  const bool alone = tiles.changedTiles() <= kTilesForOneThread;
  auto paintUpTo = [&](uint32_t end) {
    if (alone) {
      for (int band : busyBands_) paintBand(raster, list, band, end);
      return;
    }
    crew_.run(static_cast<int>(busyBands_.size()), [&](int i) { paintBand(raster, list, busyBands_[static_cast<size_t>(i)], end); });
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind != DisplayList::Kind::ReadBack || !tiles.changedWithin(commands[i].bounds)) continue;
    paintUpTo(static_cast<uint32_t>(i));
    list.replay(commands[i], raster);
  }
  paintUpTo(static_cast<uint32_t>(commands.size()));
}

}  // namespace desktop
