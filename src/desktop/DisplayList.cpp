/*
 * Records drawing calls as commands and paints them later, in whole or in part. Each recording
 * method drops calls that cannot show, stores what painting needs in the vector of its kind, then
 * calls add with the pixels the call may touch and a fingerprint of its content. A command refers
 * to its content by index, so the commands and their stores are emptied together in begin, which
 * has to come before a frame's first call. Later, replay looks the content up again and hands it
 * to a rasteriser, while hidesBelow tells whether earlier painting in an area can be skipped.
 */
#include "desktop/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace desktop {

namespace fingerprint {

// Only the value is multiplied before the two are joined, so seed and value are not
// interchangeable and chained calls depend on their order. The rotation and the last shift bring
// high bits down, as a multiply carries changes upward only.
uint64_t mix(uint64_t seed, uint64_t value) {
  uint64_t h = (seed ^ (value * 0x9E3779B97F4A7C15ull));
  h = (h << 31 | h >> 33) * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 29);
}

// Whole blocks of 32 bytes go through the lanes, the rest in words of 8 padded with zeros. With 45
// bytes the lanes take 0 to 31, tail takes 32 to 39 and the last loop the remaining 5. The size is
// mixed in too, so data ending in zero bytes differs from the same data without them.
uint64_t bytes(uint64_t seed, const void* data, size_t size) {
  // Four lanes, so the multiplies do not wait on each other.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t lane[4] = {seed ^ 0x243F6A8885A308D3ull, seed + 0x13198A2E03707344ull, ~seed, seed * 3 + 1};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t word;
      // Copied rather than read through a cast pointer, since the data may start at any address.
      std::memcpy(&word, p + i + 8 * k, 8);
      lane[k] = (lane[k] ^ word) * 0x100000001B3ull;
      lane[k] ^= lane[k] >> 32;
    }
  uint64_t tail = 0;
  if (size > i) std::memcpy(&tail, p + i, std::min<size_t>(size - i, 8));  // no bytes may come with no pointer
  uint64_t h = mix(seed, size);
  for (size_t rest = i + 8; rest < size; rest += 8) {
    uint64_t word = 0;
    std::memcpy(&word, p + rest, std::min<size_t>(size - rest, 8));
    h = mix(h, word);
  }
  for (uint64_t l : lane) h = mix(h, l);
  return mix(h, tail);
}

}  // namespace fingerprint

namespace {

using fingerprint::mix;

// Far beyond any picture, and well inside an int.
constexpr float kFarPixel = 1 << 24;

// Clamped before the cast, because converting a float beyond int's range is undefined. A NaN would
// pass through the clamp, so coordinates have to be numbers by the time they get here.
int outward(float v, bool up) {
  const float clamped = std::clamp(v, -kFarPixel, kFarPixel);
  return static_cast<int>(up ? std::ceil(clamped) : std::floor(clamped));
}

// Every pixel whose centre may fall between the corners, a pixel of slack all round for the
// snapping to sixteenths, inside the clip.
SDL_Rect pixelsAround(float minX, float minY, float maxX, float maxY, const SDL_Rect& clip) {
  // From 10.2 to 12.5 this gives x0 = 10 - 1 = 9 and x1 = 13 + 1 = 14, so pixels 9 to 13. A shape
  // outside the clip ends with a width or height of 0, which add takes as nothing to paint.
  const int x0 = std::max(clip.x, outward(minX, false) - 1), y0 = std::max(clip.y, outward(minY, false) - 1);
  const int x1 = std::min(clip.x + clip.w, outward(maxX, true) + 1), y1 = std::min(clip.y + clip.h, outward(maxY, true) + 1);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

uint64_t packed(SDL_Color c) { return uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24; }

// The bit pattern, not the value: 0 and -0 come out different, which at worst has an unchanged
// command taken for a new one. The upper 32 bits are zero, leaving room for a second float.
uint64_t bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

// Each int passes through uint32_t first; otherwise a negative x would be sign-extended over the
// half that holds y.
uint64_t ofRect(uint64_t h, const SDL_Rect& r) {
  return mix(mix(h, uint64_t(uint32_t(r.x)) | uint64_t(uint32_t(r.y)) << 32), uint64_t(uint32_t(r.w)) | uint64_t(uint32_t(r.h)) << 32);
}

uint64_t ofFRect(uint64_t h, const SDL_FRect& r) {
  return mix(mix(h, bits(r.x) | bits(r.y) << 32), bits(r.w) | bits(r.h) << 32);
}

uint64_t ofVertex(uint64_t h, const RasterVertex& v) { return mix(mix(h, bits(v.x) | bits(v.y) << 32), packed(v.colour)); }

bool finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The surfaces are plain pointers and need letting go by hand; the other stores clean up after
// themselves.
DisplayList::~DisplayList() { releaseImages(); }

size_t DisplayList::layersHeld() const {
  return static_cast<size_t>(std::count_if(masks_.begin(), masks_.begin() + static_cast<ptrdiff_t>(masksUsed_),
                                           [](const MaskPayload& m) { return m.shared != nullptr; }));
}

// Only the kept layers are let go; the entries stay, with their copied buffers, for the next
// frame. The reset matters for more than memory: mask() never clears `shared`, so a layer left in
// a reused slot would be painted in place of the newly copied glyphs.
void DisplayList::releaseLayers() {
  for (size_t i = 0; i < masksUsed_; ++i) masks_[i].shared.reset();
  masksUsed_ = 0;
}

void DisplayList::releaseImages() {
  for (ImagePayload& image : images_) SDL_FreeSurface(image.image);
  images_.clear();
}

// The size set here is what add compares clips with. The runs hold plain pointers into stores that
// held_ keeps alive, so both are emptied in the same call.
void DisplayList::begin(int width, int height) {
  width_ = width;
  height_ = height;
  commands_.clear();
  clears_.clear();
  rects_.clear();
  triangles_.clear();
  runs_.clear();
  held_.clear();
  releaseLayers();
  releaseImages();
  readBacks_.clear();
}

// The payload is already stored when this runs, so a command dropped here just leaves an unused
// entry until the next begin. The kind is mixed in so that equal content of two kinds differs, and
// the clip only when it is smaller than the picture. Bounds are not part of the fingerprint;
// whoever compares commands has to look at them separately.
void DisplayList::add(Kind kind, const SDL_Rect& clip, const SDL_Rect& bounds, uint64_t print, size_t payload) {
  if (bounds.w <= 0 || bounds.h <= 0) return;  // paints nothing
  const bool clipped = clip.x != 0 || clip.y != 0 || clip.w != width_ || clip.h != height_;
  print = mix(print, static_cast<uint64_t>(kind));
  if (clipped) print = ofRect(print, clip);
  commands_.push_back({kind, clipped, bounds, clip, print, static_cast<uint32_t>(payload)});
}

void DisplayList::clear(const SDL_Rect& clip, SDL_Color colour) {
  clears_.push_back(colour);
  add(Kind::Clear, clip, clip, packed(colour), clears_.size() - 1);
}

void DisplayList::rect(const SDL_Rect& clip, const SDL_FRect& r, SDL_Color colour) {
  // One infinite or NaN term makes the whole sum so, which checks all four numbers at once.
  if (colour.a == 0 || !std::isfinite(r.x + r.y + r.w + r.h)) return;
  rects_.push_back({r, colour});
  // The minimum and maximum allow for negative sizes: x = 10 with w = -4 spans 6 to 10.
  const SDL_Rect bounds = pixelsAround(std::min(r.x, r.x + r.w), std::min(r.y, r.y + r.h), std::max(r.x, r.x + r.w),
                                       std::max(r.y, r.y + r.h), clip);
  add(Kind::Rect, clip, bounds, ofFRect(packed(colour), r), rects_.size() - 1);
}

void DisplayList::triangle(const SDL_Rect& clip, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  if (!finite(a) || !finite(b) || !finite(c) || (a.colour.a == 0 && b.colour.a == 0 && c.colour.a == 0)) return;
  const auto [minX, maxX] = std::minmax({a.x, b.x, c.x});
  const auto [minY, maxY] = std::minmax({a.y, b.y, c.y});
  triangles_.push_back({a, b, c});
  // The corners are chained in order, so the same triangle started from another corner counts as a
  // different command.
  add(Kind::Triangle, clip, pixelsAround(minX, minY, maxX, maxY, clip), ofVertex(ofVertex(ofVertex(0, a), b), c),
      triangles_.size() - 1);
}

void DisplayList::triangles(const SDL_Rect& clip, const TriangleRun& run) {
  if (run.empty() || !run.store) return;
  // The run's payload keeps only a plain pointer to the store; this shared reference keeps the
  // corners valid until the next begin.
  held_.push_back(run.store);
  addRun(clip, run);
}

void DisplayList::heldTriangles(const SDL_Rect& clip, const TriangleRun& run) {
  if (run.empty() || !run.store) return;
  addRun(clip, run);
}

void DisplayList::hold(std::shared_ptr<const void> keeper) {
  if (keeper) held_.push_back(std::move(keeper));
}

// The box and the fingerprint come ready-made with the run, so recording never walks its corners
// and costs the same for any count.
void DisplayList::addRun(const SDL_Rect& clip, const TriangleRun& run) {
  runs_.push_back({run.store.get(), run.first, run.count});
  add(Kind::Triangles, clip, pixelsAround(run.minX, run.minY, run.maxX, run.maxY, clip), run.fingerprint, runs_.size() - 1);
}

void DisplayList::replayRun(const RunPayload& run, Rasteriser& raster) { raster.fillTriangles(run.begin(), run.count); }

// Slots are reused from the front: after a frame with 5 masks, one with 3 fills slots 0 to 2 and
// leaves the other two with their buffers. The reference holds only until the next call, which may
// grow the vector; the slot's index is masksUsed_ - 1.
DisplayList::MaskPayload& DisplayList::nextMask(int x, int y, SDL_Color colour) {
  if (masksUsed_ == masks_.size()) masks_.emplace_back();
  MaskPayload& m = masks_[masksUsed_++];
  m.x = x;
  m.y = y;
  m.colour = colour;
  return m;
}

void DisplayList::mask(const SDL_Rect& clip, const AlphaMask& glyphs, int x, int y, SDL_Color colour) {
  if (colour.a == 0 || glyphs.width <= 0 || glyphs.height <= 0) return;
  // A mask with fewer coverage bytes than its size calls for is refused whole. The factors are
  // widened first so that the product cannot overflow an int.
  if (glyphs.coverage.size() < static_cast<size_t>(glyphs.width) * static_cast<size_t>(glyphs.height)) return;
  MaskPayload& m = nextMask(x, y, colour);
  m.copied.width = glyphs.width;
  m.copied.height = glyphs.height;
  m.copied.coverage.assign(glyphs.coverage.begin(), glyphs.coverage.end());
  uint64_t print = fingerprint::bytes(packed(colour), m.copied.coverage.data(), m.copied.coverage.size());
  print = ofRect(print, {x, y, glyphs.width, glyphs.height});
  add(Kind::Mask, clip, intersection(clip, {x, y, glyphs.width, glyphs.height}), print, masksUsed_ - 1);
}

void DisplayList::layer(const SDL_Rect& clip, SharedMask shared, int x, int y, SDL_Color colour) {
  if (!shared) return;
  const AlphaMask& glyphs = shared->mask;
  if (colour.a == 0 || glyphs.width <= 0 || glyphs.height <= 0) return;
  if (glyphs.coverage.size() < static_cast<size_t>(glyphs.width) * static_cast<size_t>(glyphs.height)) return;
  // Kept apart from fingerprints of copied bytes by a tag of their own.
  constexpr uint64_t kKeptLayer = 0x4C41594552ull;
  const uint64_t print = ofRect(mix(mix(kKeptLayer, shared->id), packed(colour)), {x, y, glyphs.width, glyphs.height});
  // The fingerprint has to be taken before this move empties `shared`. `glyphs` stays valid after
  // it, as the slot now keeps the same layer alive.
  nextMask(x, y, colour).shared = std::move(shared);
  add(Kind::Mask, clip, intersection(clip, {x, y, glyphs.width, glyphs.height}), print, masksUsed_ - 1);
}

void DisplayList::image(const SDL_Rect& clip, SDL_Surface* picture, const SDL_FRect& to, SDL_Color tint) {
  // Written as !(w > 0) so that NaN is refused along with zero and negative sizes. The format
  // check is what lets the fingerprint below count 4 bytes a pixel.
  if (!picture || picture->format->format != SDL_PIXELFORMAT_ARGB8888 || tint.a == 0 || !(to.w > 0.f) || !(to.h > 0.f)) return;
  if (!std::isfinite(to.x + to.y + to.w + to.h)) return;
  // Borrowed pixels may be gone by the time the list is painted: those are copied.
  SDL_Surface* held = picture;
  // Either branch leaves exactly one reference for releaseImages to give back. In the second the
  // pixels are shared with the caller, so they have to stay as they are until the list has been
  // painted.
  if (picture->flags & SDL_PREALLOC) held = SDL_DuplicateSurface(picture);
  else ++picture->refcount;
  if (!held) return;
  images_.push_back({held, to, tint});
  if (SDL_MUSTLOCK(held)) SDL_LockSurface(held);
  uint64_t print = mix(packed(tint), uint64_t(uint32_t(held->w)) | uint64_t(uint32_t(held->h)) << 32);
  // Row by row, since the pitch may be wider than the pixels: 3 pixels in a pitch of 16 take in 12
  // bytes, and the padding, which may hold anything, stays out.
  for (int y = 0; y < held->h; ++y)
    print = fingerprint::bytes(print, static_cast<const Uint8*>(held->pixels) + static_cast<ptrdiff_t>(y) * held->pitch,
                               static_cast<size_t>(held->w) * 4);
  if (SDL_MUSTLOCK(held)) SDL_UnlockSurface(held);
  add(Kind::Image, clip, pixelsAround(to.x, to.y, to.x + to.w, to.y + to.h, clip), ofFRect(print, to), images_.size() - 1);
}

// The step itself cannot be compared, so a change that `key` misses goes unnoticed. Whatever the
// step captures has to live until the list is painted.
void DisplayList::readBack(const SDL_Rect& clip, const SDL_Rect& area, uint64_t key, std::function<void(Rasteriser&)> step) {
  readBacks_.push_back(std::move(step));
  add(Kind::ReadBack, clip, intersection(clip, area), ofRect(key, area), readBacks_.size() - 1);
}

namespace {

// The area's pixel centres, whose corners are their extremes against any straight edge.
struct Centres {
  // An area at x = 32, 32 wide, has left = 32.5 and right = 63.5.
  float left, right, top, bottom;
  explicit Centres(const SDL_Rect& area)
      : left(static_cast<float>(area.x) + 0.5f),
        right(static_cast<float>(area.x + area.w) - 0.5f),
        top(static_cast<float>(area.y) + 0.5f),
        bottom(static_cast<float>(area.y + area.h) - 0.5f) {}
  // Whether all of them lie on the side of the edge p -> q that `turn` names, with room to
  // spare for the corners' snapping to the sixteenth of a pixel the rasteriser fills at.
  bool beside(const RasterVertex& p, const RasterVertex& q, float turn) const {
    constexpr float kSpare = 0.25f;  // pixels
    const float dx = q.x - p.x, dy = q.y - p.y;
    // The cross product below is the distance from the edge times the edge's length, so the spare
    // is scaled by that length instead of dividing. For an edge from (0, 0) to (100, 0) and a turn
    // of 1, a centre at y = 0.5 gives 50 against 25 and passes. An edge of no length gives 0 > 0
    // and fails.
    const float spare = kSpare * std::sqrt(dx * dx + dy * dy);
    for (const float x : {left, right})
      for (const float y : {top, bottom})
        if (!(turn * (dx * (y - p.y) - dy * (x - p.x)) > spare)) return false;
    return true;
  }
};

bool opaque(const RasterVertex* t) { return t[0].colour.a == 255 && t[1].colour.a == 255 && t[2].colour.a == 255; }

float turnOf(const RasterVertex* t) {
  const float area2 = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
  return area2 > 0.f ? 1.f : (area2 < 0.f ? -1.f : 0.f);
}

bool coversCentres(const RasterVertex* t, const Centres& centres) {
  const float turn = turnOf(t);
  return turn != 0.f && opaque(t) && centres.beside(t[0], t[1], turn) && centres.beside(t[1], t[2], turn) &&
         centres.beside(t[2], t[0], turn);
}

bool samePlace(const RasterVertex& a, const RasterVertex& b) { return a.x == b.x && a.y == b.y; }

// Two triangles turning the same way that share an edge, as a box's face is drawn: every
// centre inside the four edges round both is filled by one or the other, those on the edge
// they share by exactly one. Far corners would be cut by the rasteriser, maybe unevenly.
bool pairCoversCentres(const RasterVertex* t, const RasterVertex* u, const Centres& centres) {
  const float turn = turnOf(t);
  if (turn == 0.f || turn != turnOf(u) || !opaque(t) || !opaque(u)) return false;
  for (const RasterVertex* v : {t, t + 1, t + 2, u, u + 1, u + 2})
    if (!(std::abs(v->x) < Rasteriser::kGuardBand && std::abs(v->y) < Rasteriser::kGuardBand)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // t's edge i -> i+1 run backwards as u's edge j -> j+1: the rest are the outer edges.
      if (!samePlace(t[i], u[(j + 1) % 3]) || !samePlace(t[(i + 1) % 3], u[j])) continue;
      // For t = A B C and u = A C D the match is at i = 2, j = 0, and the edges asked about are
      // A-B, B-C, C-D and D-A. Since both turn the same way, the shared edge run backwards puts
      // them on opposite sides of it.
      return centres.beside(t[(i + 1) % 3], t[(i + 2) % 3], turn) && centres.beside(t[(i + 2) % 3], t[i], turn) &&
             centres.beside(u[(j + 1) % 3], u[(j + 2) % 3], turn) && centres.beside(u[(j + 2) % 3], u[j], turn);
    }
  return false;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

// A no is always allowed and costs only painting that will be covered; a wrong yes would leave out
// pixels that show. Hence even an opaque Rect falls to the default.
bool DisplayList::hidesBelow(const Command& command, const SDL_Rect& area) const {
  constexpr uint32_t kMostTrianglesAsked = 8;
  if (!contains(command.clip, area) || !contains(command.bounds, area)) return false;
  switch (command.kind) {
    case Kind::Clear:
      return true;
    case Kind::Triangle: {
      const TrianglePayload& t = triangles_[command.payload];
      const RasterVertex corners[3] = {t.a, t.b, t.c};
      return coversCentres(corners, Centres(area));
    }
    case Kind::Triangles: {
      const RunPayload& run = runs_[command.payload];
      // The count is in corners: 24 make 8 triangles and are looked at, 27 make 9 and are not. The
      // limit keeps the pairs tried below to 28 at most.
      if (run.count / 3 > kMostTrianglesAsked) return false;
      const Centres centres(area);
      for (const RasterVertex* t = run.begin(); t + 3 <= run.end(); t += 3) {
        if (coversCentres(t, centres)) return true;
        for (const RasterVertex* u = t + 3; u + 3 <= run.end(); u += 3)
          if (pairCoversCentres(t, u, centres)) return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Changes nothing in the list, so a command can be painted again for another area. A clipped one
// is passed on once, as a copy with the flag off, to a rasteriser made for its clip; without
// clearing the flag the call would never end.
void DisplayList::replay(const Command& command, Rasteriser& raster) const {
  if (command.clipped) {
    Rasteriser inside(raster, command.clip);
    Command whole = command;
    whole.clipped = false;
    replay(whole, inside);
    return;
  }
  switch (command.kind) {
    case Kind::Clear:
      raster.clear(clears_[command.payload]);
      break;
    case Kind::Rect:
      raster.fillRect(rects_[command.payload].rect, rects_[command.payload].colour);
      break;
    case Kind::Triangle: {
      const TrianglePayload& t = triangles_[command.payload];
      raster.fillTriangle(t.a, t.b, t.c);
      break;
    }
    case Kind::Triangles:
      replayRun(runs_[command.payload], raster);
      break;
    case Kind::Mask: {
      const MaskPayload& m = masks_[command.payload];
      raster.blendMask(m.mask(), m.x, m.y, m.colour);
      break;
    }
    case Kind::Image: {
      const ImagePayload& i = images_[command.payload];
      raster.blitImage(i.image, i.to, i.tint);
      break;
    }
    case Kind::ReadBack:
      readBacks_[command.payload](raster);
      break;
  }
}

}  // namespace desktop
