#include "desktop/DirtyTiles.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr uint64_t kEmptyTile = 0x6A09E667F3BCC908ull;

}  // namespace

DirtyTiles::TileRange DirtyTiles::tilesOf(const SDL_Rect& r) const {
  return {std::clamp(r.x / kTile, 0, columns_ - 1), std::clamp(r.y / kTile, 0, rows_ - 1),
          std::clamp((r.x + r.w - 1) / kTile, 0, columns_ - 1), std::clamp((r.y + r.h - 1) / kTile, 0, rows_ - 1)};
}

bool DirtyTiles::changedWithin(const SDL_Rect& pixels) const {
  if (pixels.w <= 0 || pixels.h <= 0 || columns_ == 0) return false;
  const TileRange t = tilesOf(pixels);
  for (int r = t.r0; r <= t.r1; ++r)
    for (int c = t.c0; c <= t.c1; ++c)
      if (changed_[index(c, r)]) return true;
  return false;
}

void DirtyTiles::update(const DisplayList& list, bool everything) {
  const bool resized = list.width() != width_ || list.height() != height_;
  width_ = list.width();
  height_ = list.height();
  columns_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  const size_t count = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  // The same commands over the same picture leave every tile as it was: a screen at rest
  // costs one pass over its commands, and its tiles are kept, not worked out and compared.
  const bool atRest = sameCommandsAsLast(list) && !resized;
  if (!atRest) {
    std::swap(current_, previous_);
    fingerprintTiles(list, count);
  }
  changed_.assign(count, 0);
  changedCount_ = 0;
  everything_ = everything || resized;
  if (!everything_ && !atRest) {
    for (size_t i = 0; i < count; ++i) changed_[i] = current_[i] != previous_[i];
    spreadOverReadBacks(list);
    changedCount_ = static_cast<int>(std::count(changed_.begin(), changed_.end(), 1));
    everything_ = static_cast<double>(changedCount_) > kMostOfThePicture * static_cast<double>(count);
  }
  if (everything_) {
    std::fill(changed_.begin(), changed_.end(), 1);
    changedCount_ = static_cast<int>(count);
  }
  makeSpans();
}

// Whether the list's commands are the last frame's, one for one; it remembers them for the next.
bool DirtyTiles::sameCommandsAsLast(const DisplayList& list) {
  const auto& commands = list.commands();
  bool same = seen_.size() == commands.size();
  seen_.resize(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    const SeenCommand now{commands[i].fingerprint, commands[i].bounds};
    same = same && seen_[i] == now;
    seen_[i] = now;
  }
  return same;
}

// The commands reaching into every tile that come first (the clear, the sky) leave every tile
// alike: their fingerprints are mixed once, and every tile starts from that.
void DirtyTiles::fingerprintTiles(const DisplayList& list, size_t count) {
  current_.clear();
  if (count == 0) return;  // a picture with no pixels has no tiles to mark
  const auto& commands = list.commands();
  uint64_t alike = kEmptyTile;
  size_t first = 0;
  for (; first < commands.size(); ++first) {
    const DisplayList::Command& command = commands[first];
    const TileRange t = tilesOf(command.bounds);
    const bool everyTile = t.c0 == 0 && t.r0 == 0 && t.c1 == columns_ - 1 && t.r1 == rows_ - 1;
    if (command.kind == DisplayList::Kind::ReadBack || !everyTile) break;
    alike = fingerprint::mix(alike, command.fingerprint);
  }
  current_.assign(count, alike);
  for (size_t i = first; i < commands.size(); ++i) {
    const DisplayList::Command& command = commands[i];
    const TileRange t = tilesOf(command.bounds);
    if (command.kind == DisplayList::Kind::ReadBack) {
      // What it paints depends on everything under its whole area.
      uint64_t under = command.fingerprint;
      for (int r = t.r0; r <= t.r1; ++r)
        for (int c = t.c0; c <= t.c1; ++c) under = fingerprint::mix(under, current_[index(c, r)]);
      for (int r = t.r0; r <= t.r1; ++r)
        for (int c = t.c0; c <= t.c1; ++c) current_[index(c, r)] = under;
      continue;
    }
    for (int r = t.r0; r <= t.r1; ++r) {
      uint64_t* tile = &current_[index(t.c0, r)];
      for (int c = t.c0; c <= t.c1; ++c, ++tile) *tile = fingerprint::mix(*tile, command.fingerprint);
    }
  }
}

// A tile painted again under a read-back step has the step run again, and the step needs its
// whole area freshly painted; that may reach under another one.
void DirtyTiles::spreadOverReadBacks(const DisplayList& list) {
  for (bool spread = true; spread;) {
    spread = false;
    for (const DisplayList::Command& command : list.commands()) {
      if (command.kind != DisplayList::Kind::ReadBack) continue;
      const TileRange t = tilesOf(command.bounds);
      bool any = false, all = true;
      for (int r = t.r0; r <= t.r1; ++r)
        for (int c = t.c0; c <= t.c1; ++c) {
          any = any || changed_[index(c, r)];
          all = all && changed_[index(c, r)];
        }
      if (!any || all) continue;
      for (int r = t.r0; r <= t.r1; ++r)
        for (int c = t.c0; c <= t.c1; ++c) changed_[index(c, r)] = 1;
      spread = true;
    }
  }
}

void DirtyTiles::makeSpans() {
  spans_.resize(static_cast<size_t>(rows_));
  for (int r = 0; r < rows_; ++r) {
    auto& spans = spans_[static_cast<size_t>(r)];
    spans.clear();
    const int top = r * kTile, rowHeight = std::min(kTile, height_ - top);
    for (int c = 0; c < columns_;) {
      if (!changed_[index(c, r)]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < columns_ && changed_[index(c, r)]) ++c;
      const int x = first * kTile;
      spans.push_back({x, top, std::min(c * kTile, width_) - x, rowHeight});
    }
  }
}

std::vector<SDL_Rect> DirtyTiles::areas() const {
  std::vector<SDL_Rect> done, open;
  for (int r = 0; r < rows_; ++r) {
    std::vector<SDL_Rect> next;
    for (const SDL_Rect& span : spans_[static_cast<size_t>(r)]) {
      auto same = std::find_if(open.begin(), open.end(), [&](const SDL_Rect& o) { return o.x == span.x && o.w == span.w; });
      if (same != open.end()) {
        same->h += span.h;
        next.push_back(*same);
        open.erase(same);
      } else {
        next.push_back(span);
      }
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

}  // namespace desktop
