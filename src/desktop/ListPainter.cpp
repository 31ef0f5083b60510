#include "desktop/ListPainter.h"

#include <algorithm>

namespace desktop {

namespace {

bool piecesOverlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

int64_t sharedPixels(const SDL_Rect& a, const SDL_Rect& b) {
  const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? static_cast<int64_t>(w) * h : 0;
}

// What setting up one command, and filling one triangle, for a piece cost, in pixels painted.
constexpr int64_t kCommandSetUp = 64;
constexpr int64_t kTriangleSetUp = 250;

}  // namespace

int64_t ListPainter::pixelsPainted() const {
  int64_t pixels = 0;
  for (size_t i = 0; i < pieceCount_; ++i) pixels += static_cast<int64_t>(pieces_[i].area.w) * pieces_[i].area.h;
  return pixels;
}

int64_t ListPainter::commandsHidden() const {
  int64_t hidden = 0;
  for (size_t i = 0; i < pieceCount_; ++i) hidden += static_cast<int64_t>(pieces_[i].hidden);
  return hidden;
}

void ListPainter::addPiece(const SDL_Rect& area) {
  if (pieceCount_ == pieces_.size()) pieces_.emplace_back();
  Piece& piece = pieces_[pieceCount_++];
  piece.area = area;
  piece.commands.clear();
  piece.next = 0;
  piece.hidden = 0;
  piece.work = 0;
}

// The band's changed tiles as pieces: runs of changed tiles near each other across, over the
// band's rows, one rectangle round them. The clean tiles inside a rectangle come out as they
// were. Not where a read-back step reaches: its area is painted again only with the step,
// which runs only over changed tiles, so there each run of tiles is a piece of its own.
void ListPainter::planBand(const DirtyTiles& tiles, int firstRow, int lastRow) {
  spans_.clear();
  for (int r = firstRow; r <= lastRow; ++r) spans_.insert(spans_.end(), tiles.spans(r).begin(), tiles.spans(r).end());
  std::sort(spans_.begin(), spans_.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
  for (size_t first = 0; first < spans_.size();) {
    SDL_Rect round = spans_[first];
    size_t last = first + 1;
    for (; last < spans_.size() && spans_[last].x <= round.x + round.w + kMergeGap; ++last) SDL_UnionRect(&round, &spans_[last], &round);
    const bool underReadBack =
        last - first > 1 && std::any_of(readBacks_.begin(), readBacks_.end(), [&](const SDL_Rect& r) { return piecesOverlap(r, round); });
    if (underReadBack)
      for (size_t s = first; s < last; ++s) addPiece(spans_[s]);
    else
      addPiece(round);
    first = last;
  }
}

void ListPainter::planAreas(const DisplayList& list, const DirtyTiles& tiles) {
  readBacks_.clear();
  for (const DisplayList::Command& c : list.commands())
    if (c.kind == DisplayList::Kind::ReadBack) readBacks_.push_back(c.bounds);
  const int bands = (tiles.rows() + kTileRowsPerBand - 1) / kTileRowsPerBand;
  pieceCount_ = 0;
  bandPieces_.resize(static_cast<size_t>(bands) + 1);
  for (int b = 0; b < bands; ++b) {
    bandPieces_[static_cast<size_t>(b)] = pieceCount_;
    planBand(tiles, b * kTileRowsPerBand, std::min(tiles.rows(), (b + 1) * kTileRowsPerBand) - 1);
  }
  bandPieces_[static_cast<size_t>(bands)] = pieceCount_;
}

void ListPainter::take(const DisplayList& list, Piece& piece, uint32_t command) {
  const SDL_Rect& bounds = list.commands()[command].bounds;
  const int64_t shared = sharedPixels(piece.area, bounds);
  if (shared == 0) return;
  piece.commands.push_back(command);
  // A shape's triangles are taken as spread evenly over its box.
  const int64_t triangles = list.trianglesIn(list.commands()[command]);
  piece.work += shared + kCommandSetUp + kTriangleSetUp * triangles * shared / std::max<int64_t>(1, int64_t{bounds.w} * bounds.h);
}

// Each piece gets the commands reaching into it and a guess at its work.
void ListPainter::sort(const DisplayList& list, int threads) {
  constexpr int kBandHeight = DirtyTiles::kTile * kTileRowsPerBand;
  const auto& commands = list.commands();
  const int bands = static_cast<int>(bandPieces_.size()) - 1;
  for (size_t i = 0; i < commands.size(); ++i) {
    const SDL_Rect& b = commands[i].bounds;
    if (commands[i].kind == DisplayList::Kind::ReadBack) continue;  // runs on its own
    const int first = std::max(0, b.y / kBandHeight);
    const int last = std::min(bands - 1, (b.y + b.h - 1) / kBandHeight);
    for (int band = first; band <= last; ++band)
      for (size_t p = bandPieces_[static_cast<size_t>(band)]; p < bandPieces_[static_cast<size_t>(band) + 1]; ++p)
        take(list, pieces_[p], static_cast<uint32_t>(i));
  }
  if (threads > 1) splitHeavy(list, threads);
  order_.clear();
  for (size_t p = 0; p < pieceCount_; ++p)
    if (!pieces_[p].commands.empty()) order_.push_back(p);
  std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return pieces_[a].work > pieces_[b].work; });
}

// The pieces go out heaviest first, so that no thread starts a long one while the others run
// out of work; and a piece that would still keep one thread busy long after the others is cut
// into strips, though the commands across the cuts are set up once more.
void ListPainter::splitHeavy(const DisplayList& list, int threads) {
  int64_t total = 0;
  for (size_t p = 0; p < pieceCount_; ++p) total += pieces_[p].work;
  const int64_t most = std::max<int64_t>(1, total / (kPiecesPerThread * threads));
  const size_t planned = pieceCount_;
  for (size_t p = 0; p < planned; ++p) {
    const SDL_Rect area = pieces_[p].area;
    const int strips = static_cast<int>(std::min<int64_t>((pieces_[p].work + most - 1) / most, area.h / kLeastStrip));
    if (strips < 2) continue;
    parent_.swap(pieces_[p].commands);
    pieces_[p].commands.clear();
    for (int k = 0; k < strips; ++k) {
      const int top = area.y + area.h * k / strips, bottom = area.y + area.h * (k + 1) / strips;
      const SDL_Rect strip{area.x, top, area.w, bottom - top};
      if (k == 0) {
        pieces_[p].area = strip;
        pieces_[p].work = 0;
      } else {
        addPiece(strip);
      }
      Piece& piece = k == 0 ? pieces_[p] : pieces_[pieceCount_ - 1];
      for (uint32_t command : parent_) take(list, piece, command);
    }
  }
}

void ListPainter::paintPiece(Rasteriser& raster, const DisplayList& list, Piece& piece, uint32_t end) {
  const auto& commands = list.commands();
  const size_t first = piece.next;
  while (piece.next < piece.commands.size() && piece.commands[piece.next] < end) ++piece.next;
  if (first == piece.next) return;
  Rasteriser inside(raster, piece.area);
  for (size_t k = first; k < piece.next; ++k) list.replay(commands[piece.commands[k]], inside);
}

void ListPainter::skipHidden(const DisplayList& list) {
  const auto& commands = list.commands();
  const auto readBack = std::find_if(commands.begin(), commands.end(), [](const DisplayList::Command& c) { return c.kind == DisplayList::Kind::ReadBack; });
  const auto beforeReadBack = static_cast<uint32_t>(readBack - commands.begin());
  for (size_t p : order_) {
    Piece& piece = pieces_[p];
    for (size_t k = piece.commands.size(); k-- > 0;)
      if (piece.commands[k] < beforeReadBack && list.hidesBelow(commands[piece.commands[k]], piece.area)) {
        piece.next = piece.hidden = k;
        break;
      }
  }
}

void ListPainter::paint(Rasteriser& raster, const DisplayList& list, const DirtyTiles& tiles) {
  if (tiles.changedTiles() == 0) {  // a picture at rest: nothing to plan for
    pieceCount_ = 0;
    order_.clear();
    return;
  }
  // Waking the helpers costs more than a few tiles take to paint.
  const bool alone = tiles.changedTiles() <= kTilesForOneThread;
  planAreas(list, tiles);
  sort(list, alone ? 1 : crew_->helpers() + 1);
  skipHidden(list);
  const auto& commands = list.commands();
  auto paintUpTo = [&](uint32_t end) {
    if (alone) {
      for (size_t p : order_) paintPiece(raster, list, pieces_[p], end);
      return;
    }
    crew_->run(static_cast<int>(order_.size()), [&](int i) { paintPiece(raster, list, pieces_[order_[static_cast<size_t>(i)]], end); });
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind != DisplayList::Kind::ReadBack || !tiles.changedWithin(commands[i].bounds)) continue;
    paintUpTo(static_cast<uint32_t>(i));
    list.replay(commands[i], raster);
  }
  paintUpTo(static_cast<uint32_t>(commands.size()));
}

}  // namespace desktop
