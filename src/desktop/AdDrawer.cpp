/*
 * Paints at most one house ad per frame over the picture and handles presses on the full-screen
 * one. draw() prefers the interstitial to the banner; both are laid out from the raster's size,
 * using drawArt() for the figure, label() for text and the shape helpers above them. Later shapes
 * cover earlier ones, so the order of calls is the layering. list_ is set only while draw() runs.
 * press() and drawInterstitial() both use closeButton(), so press() needs the same picture size
 * that was drawn.
 */
#include "desktop/AdDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "desktop/RichText.h"

namespace desktop {

namespace {

SDL_Color adColour(const std::string& hex, Uint8 alpha = 255) {
  const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
  return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), alpha};
}

// Factors above 1 lighten and can overshoot, hence the clamp: 240 at 1.15 is 276 and becomes 255.
// Alpha is left alone.
SDL_Color shaded(SDL_Color c, float f) {
  auto s = [f](Uint8 x) { return static_cast<Uint8>(std::clamp(x * f, 0.f, 255.f)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// a moved towards b by t (0: a, 1: b): a tint of the ad's own colours rather than a grey.
SDL_Color adMix(SDL_Color a, SDL_Color b, float t) {
  // The bytes are promoted to int, so y - x may be negative: from 200 towards 100 by 0.35 gives
  // 165.
  auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

SDL_Color adFaded(SDL_Color c, Uint8 alpha) { return {c.r, c.g, c.b, alpha}; }

// The corners of a circle of `Sides`, worked out once: the ads draw the same discs every frame.
template <int Sides>
struct AdCircle {
  // One extra entry repeats the first corner after a full turn, so side i can read i + 1 without
  // wrapping round.
  float cos[Sides + 1], sin[Sides + 1];
  AdCircle() {
    for (int i = 0; i <= Sides; ++i) {
      const float a = 6.2831853f * i / Sides;
      cos[i] = std::cos(a);
      sin[i] = std::sin(a);
    }
  }
  static const AdCircle& get() {
    static const AdCircle circle;
    return circle;
  }
};

void adDisc(Rasteriser& raster, float cx, float cy, float r, SDL_Color colour) {
  constexpr int kSides = 48;
  const auto& c = AdCircle<kSides>::get();
  for (int i = 0; i < kSides; ++i)
    raster.fillTriangle({cx, cy, colour}, {cx + r * c.cos[i], cy + r * c.sin[i], colour},
                        {cx + r * c.cos[i + 1], cy + r * c.sin[i + 1], colour});
}

// The thickness is taken inwards from r. Each side is a four-cornered piece, split into two
// triangles along the line from o0 to i1.
void adRing(Rasteriser& raster, float cx, float cy, float r, float thickness, SDL_Color colour) {
  constexpr int kSides = 64;
  const auto& c = AdCircle<kSides>::get();
  const float inner = r - thickness;
  for (int i = 0; i < kSides; ++i) {
    const RasterVertex o0{cx + r * c.cos[i], cy + r * c.sin[i], colour};
    const RasterVertex o1{cx + r * c.cos[i + 1], cy + r * c.sin[i + 1], colour};
    const RasterVertex i0{cx + inner * c.cos[i], cy + inner * c.sin[i], colour};
    const RasterVertex i1{cx + inner * c.cos[i + 1], cy + inner * c.sin[i + 1], colour};
    raster.fillTriangle(o0, o1, i1);
    raster.fillTriangle(o0, i1, i0);
  }
}

// A rectangle with round ends, as the ads' buttons are.
void adPill(Rasteriser& raster, const SDL_FRect& r, SDL_Color colour) {
  const float radius = r.h / 2;
  // Needs r.w to be at least r.h, or this middle part has a negative width. A 300 by 40 pill has a
  // radius of 20 and a middle of 260.
  raster.fillRect({r.x + radius, r.y, r.w - 2 * radius, r.h}, colour);
  adDisc(raster, r.x + radius, r.y + radius, radius, colour);
  adDisc(raster, r.x + r.w - radius, r.y + radius, radius, colour);
}

// A thick line from a to b.
void adStroke(Rasteriser& raster, float ax, float ay, float bx, float by, float width, SDL_Color colour) {
  // The lower bound on len avoids dividing by zero when both ends coincide; the stroke then has no
  // area.
  const float dx = bx - ax, dy = by - ay, len = std::max(1e-3f, std::hypot(dx, dy));
  // Half the width at right angles to the line: from (0, 0) to (10, 0) at width 4, the corners lie
  // at y 2 and -2.
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  raster.fillTriangle({ax + nx, ay + ny, colour}, {bx + nx, by + ny, colour}, {bx - nx, by - ny, colour});
  raster.fillTriangle({ax + nx, ay + ny, colour}, {bx - nx, by - ny, colour}, {ax - nx, ay - ny, colour});
}

}  // namespace

// A sixth of the width, held between 50 and 300 pixels: a 1080 by 1920 picture gets a strip 180
// high starting at y 1740.
SDL_FRect AdDrawer::bannerRect(int width, int height) {
  const float h = std::clamp(width / 6.f, 50.f, 300.f);
  return {0, static_cast<float>(height) - h, static_cast<float>(width), h};
}

SDL_FRect AdDrawer::closeButton(int width, int height) {
  // Nine hundredths of the shorter side, but at least 44 pixels. At 1080 by 1920 that is 97.2,
  // leaving a margin of 0.3 of it, about 29 pixels, at the top and right.
  const float size = std::max(44.f, std::min(width, height) * 0.09f);
  return {width - size * 1.3f, size * 0.3f, size, size};
}

bool AdDrawer::press(platform::HouseAds& ads, float x, float y, int width, int height) {
  if (!ads.shownInterstitial()) return false;
  const SDL_FRect close = closeButton(width, height);
  // A little slack around the button: a finger is wider than its mark.
  const float slack = close.w * 0.25f;
  if (x >= close.x - slack && x <= close.x + close.w + slack && y >= close.y - slack && y <= close.y + close.h + slack)
    ads.closeInterstitial();
  // A press that misses the button is taken as well, so the caller can keep it from reaching the
  // game beneath the ad.
  return true;
}

// Slots 1 to 4 belong to the banner and 5 to 9 to the interstitial; a new text needs a number of
// its own.
void AdDrawer::label(Rasteriser& raster, uintptr_t slot, const std::string& text, const SDL_FRect& rect, SDL_Color c, float px,
                     bool bold, const char* align) {
  const glm::vec4 colour{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
  text_.drawLabel(raster, list_, slot, {text, false, colour, px, bold, {}}, rect, align, 1.f);
}

const AdDrawer::Colours& AdDrawer::colours(const platform::HouseAd& ad) {
  // One entry is enough because draw() paints a single ad per frame. An empty colourText marks the
  // cache as not yet filled.
  if (ad.colour != colours_.colourText || ad.accent != colours_.accentText || colours_.colourText.empty()) {
    colours_ = {ad.colour, ad.accent, adColour(ad.colour), adColour(ad.accent)};
  }
  return colours_;
}

void AdDrawer::draw(Rasteriser& raster, const platform::HouseAds& ads, DisplayList* list) {
  list_ = list;
  text_.nextFrame();
  if (auto shown = ads.shownInterstitial())
    drawInterstitial(raster, *shown);  // a full-screen ad covers the banner too
  else if (auto banner = ads.visibleBanner())
    drawBanner(raster, *banner);
  list_ = nullptr;
}

// The figure is centred on cx, cy and scaled by size. An art name other than "stack" or "ball"
// gets the rings.
void AdDrawer::drawArt(Rasteriser& raster, const platform::HouseAd& ad, float cx, float cy, float size) {
  const SDL_Color accent = colours(ad).accent, base = colours(ad).base;
  const SDL_Color deep = shaded(base, 0.6f);
  if (ad.art == "stack") {
    for (int i = 0; i < 4; ++i) {
      const float w = size * (0.9f - 0.15f * i), h = size * 0.2f;
      // Bars are stacked from the bottom up. Each is 0.2 of size high and the step is 0.21, which
      // leaves a thin gap between them; odd bars shift right and even ones left.
      const float y = cy + size * 0.4f - (i + 1) * h * 1.05f;
      raster.fillRect({cx - w / 2 + (i % 2 ? size * 0.05f : -size * 0.04f), y, w, h}, i % 2 ? accent : adMix(accent, deep, 0.35f));
    }
  } else if (ad.art == "ball") {
    adDisc(raster, cx, cy + size * 0.38f, size * 0.42f, deep);
    raster.fillRect({cx - size * 0.5f, cy + size * 0.36f, size, size * 0.06f}, adMix(accent, base, 0.4f));
    adDisc(raster, cx, cy - size * 0.1f, size * 0.28f, accent);
    adDisc(raster, cx - size * 0.09f, cy - size * 0.19f, size * 0.08f, SDL_Color{255, 255, 255, 200});
  } else {
    adRing(raster, cx, cy, size * 0.48f, size * 0.08f, accent);
    adRing(raster, cx, cy, size * 0.3f, size * 0.07f, adMix(accent, base, 0.45f));
    // 0.7 is close to the cosine of 45 degrees, which puts the dot at the upper right, about 0.475
    // of size from the centre and so on the outer ring's edge.
    adDisc(raster, cx + size * 0.48f * 0.7f, cy - size * 0.48f * 0.7f, size * 0.09f, deep);
    adDisc(raster, cx, cy, size * 0.1f, accent);
  }
}

void AdDrawer::drawBanner(Rasteriser& raster, const platform::HouseAd& ad) {
  const SDL_FRect r = bannerRect(raster.width(), raster.height());
  const SDL_Color base = colours(ad).base, accent = colours(ad).accent;
  raster.fillRect(r, base);
  raster.fillRect({r.x, r.y, r.w, std::max(1.f, r.h * 0.03f)}, shaded(base, 0.7f));
  // The art sits clear of the "Ad" mark in the corner.
  const float art = r.h * 0.66f;
  drawArt(raster, ad, r.x + r.h * 0.68f, r.y + r.h * 0.54f, art);
  const float textX = r.x + r.h * 1.25f;
  // The text runs from textX to the button's left edge, a width of r.w minus 3 times r.h. At 1080
  // by 180 the text starts at 225, the button at 765, and 540 pixels are left between them.
  const SDL_FRect button{r.w - r.h * 1.75f, r.y + r.h * 0.3f, r.h * 1.45f, r.h * 0.4f};
  label(raster, 1, ad.title, {textX, r.y + r.h * 0.14f, button.x - textX, r.h * 0.4f}, accent, r.h * 0.26f, true);
  label(raster, 2, ad.tagline, {textX, r.y + r.h * 0.52f, button.x - textX, r.h * 0.34f}, adFaded(accent, 215),
        r.h * 0.17f, false);
  adPill(raster, button, accent);
  label(raster, 3, "PLAY", button, base, r.h * 0.2f, true, "center");
  raster.fillRect({r.x + 4, r.y + 4, r.h * 0.3f, r.h * 0.2f}, SDL_Color{0, 0, 0, 90});
  label(raster, 4, "Ad", {r.x + 4, r.y + 4, r.h * 0.3f, r.h * 0.2f}, SDL_Color{255, 255, 255, 230}, r.h * 0.13f, true,
        "center");
}

void AdDrawer::drawInterstitial(Rasteriser& raster, const platform::HouseAd& ad) {
  const float w = static_cast<float>(raster.width()), h = static_cast<float>(raster.height());
  const SDL_Color base = colours(ad).base, accent = colours(ad).accent;
  // Light at the top, deeper at the bottom.
  const SDL_Color top = shaded(base, 1.15f), bottom = shaded(base, 0.7f);
  // Two triangles sharing a diagonal cover the whole picture. Both upper corners have one colour
  // and both lower corners the other, so the shade changes only from top to bottom.
  raster.fillTriangle({0, 0, top}, {w, 0, top}, {w, h, bottom});
  raster.fillTriangle({0, 0, top}, {w, h, bottom}, {0, h, bottom});
  // Sizes follow the width in portrait and the height in landscape: 1080 by 1920 gives 1080, while
  // 1920 by 1080 gives 648, so the art and text do not outgrow a low picture.
  const float unit = std::min(w, h * 0.6f);
  drawArt(raster, ad, w / 2, h * 0.36f, unit * 0.62f);
  label(raster, 5, ad.title, {0, h * 0.58f, w, h * 0.08f}, accent, unit * 0.11f, true, "center");
  label(raster, 6, ad.tagline, {w * 0.08f, h * 0.66f, w * 0.84f, h * 0.06f}, adFaded(accent, 225), unit * 0.05f, false,
        "center");
  const SDL_FRect button{w * 0.2f, h * 0.76f, w * 0.6f, unit * 0.13f};
  adPill(raster, button, accent);
  label(raster, 7, "GET IT FREE", button, base, unit * 0.055f, true, "center");
  label(raster, 8, "from the makers of Wobblet", {0, h * 0.88f, w, h * 0.04f}, adFaded(accent, 170), unit * 0.035f, false,
        "center");
  const SDL_FRect close = closeButton(raster.width(), raster.height());
  adDisc(raster, close.x + close.w / 2, close.y + close.h / 2, close.w / 2, SDL_Color{0, 0, 0, 110});
  // The cross leaves 0.3 of the button free on each side, so its strokes span the middle 0.4 of
  // the disc's box.
  const float inset = close.w * 0.3f, stroke = std::max(2.f, close.w * 0.09f);
  adStroke(raster, close.x + inset, close.y + inset, close.x + close.w - inset, close.y + close.h - inset, stroke,
           SDL_Color{255, 255, 255, 255});
  adStroke(raster, close.x + close.w - inset, close.y + inset, close.x + inset, close.y + close.h - inset, stroke,
           SDL_Color{255, 255, 255, 255});
  const SDL_FRect mark{10, 10, unit * 0.075f, unit * 0.045f};
  adPill(raster, mark, shaded(top, 0.72f));  // opaque: the pill's parts overlap
  label(raster, 9, "Ad", mark, SDL_Color{255, 255, 255, 230}, unit * 0.028f, true, "center");
}

}  // namespace desktop
