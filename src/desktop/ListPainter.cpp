#include "desktop/ListPainter.h"

#include <algorithm>

namespace desktop {

namespace {

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void ListPainter::sort(const DisplayList& list, const DirtyTiles& tiles) {
  rows_.resize(static_cast<size_t>(tiles.rows()));
  for (auto& row : rows_) row.clear();
  next_.assign(rows_.size(), 0);
  const auto& commands = list.commands();
  for (size_t i = 0; i < commands.size(); ++i) {
    const SDL_Rect& b = commands[i].bounds;
    if (commands[i].kind == DisplayList::Kind::ReadBack) continue;  // runs on its own
    const int first = std::max(0, b.y / DirtyTiles::kTile), last = std::min(tiles.rows() - 1, (b.y + b.h - 1) / DirtyTiles::kTile);
    for (int r = first; r <= last; ++r) {
      const auto& spans = tiles.spans(r);
      if (std::any_of(spans.begin(), spans.end(), [&](const SDL_Rect& s) { return overlaps(s, b); }))
        rows_[static_cast<size_t>(r)].push_back(static_cast<uint32_t>(i));
    }
  }
}

void ListPainter::paintRow(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles, int row, uint32_t end) {
  const auto& commands = list.commands();
  const auto& mine = rows_[static_cast<size_t>(row)];
  size_t& next = next_[static_cast<size_t>(row)];
  const size_t first = next;
  while (next < mine.size() && mine[next] < end) ++next;
  if (first == next) return;
  for (const SDL_Rect& span : tiles.spans(row)) {
    Rasteriser inside(raster, span);
    for (size_t k = first; k < next; ++k) {
      const DisplayList::Command& command = commands[mine[k]];
      if (overlaps(command.bounds, span)) list.replay(command, inside);
    }
  }
}

void ListPainter::paint(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles) {
  sort(list, tiles);
  const auto& commands = list.commands();
  busyRows_.clear();
  for (int r = 0; r < tiles.rows(); ++r)
    if (!rows_[static_cast<size_t>(r)].empty()) busyRows_.push_back(r);
  // Waking the helpers costs more than a few tiles take to paint.
  const bool alone = tiles.changedTiles() <= kTilesForOneThread;
  auto paintUpTo = [&](uint32_t end) {
    if (alone) {
      for (int row : busyRows_) paintRow(raster, list, tiles, row, end);
      return;
    }
    crew_.run(static_cast<int>(busyRows_.size()), [&](int i) { paintRow(raster, list, tiles, busyRows_[static_cast<size_t>(i)], end); });
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind != DisplayList::Kind::ReadBack || !tiles.changedWithin(commands[i].bounds)) continue;
    paintUpTo(static_cast<uint32_t>(i));
    list.replay(commands[i], raster);
  }
  paintUpTo(static_cast<uint32_t>(commands.size()));
}

}  // namespace desktop
