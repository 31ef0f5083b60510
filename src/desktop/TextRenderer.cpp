#include "desktop/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr size_t kMaxPieces = 512;

// The alpha of a rendered ARGB8888 piece of text: how much each pixel is covered.
AlphaMask coverageOf(SDL_Surface* s) {
  AlphaMask mask{s->w, s->h, std::vector<Uint8>(static_cast<size_t>(s->w) * static_cast<size_t>(s->h))};
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const int shift = s->format->Ashift;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) mask.coverage[static_cast<size_t>(y) * s->w + x] = static_cast<Uint8>(row[x] >> shift);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return mask;
}

// Words with their trailing spaces, so a line can break between any two.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    if (c != ' ' && !current.empty() && current.back() == ' ') {
      out.push_back(current);
      current.clear();
    }
    current += c;
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

}  // namespace

TextRenderer::TextRenderer(std::filesystem::path fontFolder) : fonts_(std::move(fontFolder)) {}

// The titles' font has one weight; a title it cannot open falls back to the body font.
TTF_Font* TextRenderer::font(int pixels, bool bold, bool display) {
  if (display)
    if (TTF_Font* title = fonts_.font("Comfortaa-Bold.ttf", pixels)) return title;
  return fonts_.font(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", pixels);
}

const TextRenderer::Piece& TextRenderer::piece(const std::string& text, int pixels, bool bold, bool display) {
  auto key = std::make_tuple(text, pixels, bold, display);
  if (auto it = pieces_.find(key); it != pieces_.end()) return it->second;
  Piece p;
  if (TTF_Font* f = font(pixels, bold, display)) {
    p.ascent = TTF_FontAscent(f);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      p.glyphs = coverageOf(s);
      p.width = s->w;
      p.height = s->h;
      SDL_FreeSurface(s);
    } else {
      TTF_SizeUTF8(f, text.c_str(), &p.width, &p.height);
    }
  }
  return pieces_[key] = p;
}

void TextRenderer::drawPiece(Rasteriser& raster, const Placed& placed, float baseline, int pixels) {
  const Piece& p = *placed.piece;
  if (p.glyphs.coverage.empty()) return;
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  const int x = static_cast<int>(std::lround(placed.x));
  const int top = static_cast<int>(std::lround(baseline)) - p.ascent;
  // A soft drop shadow keeps light text readable on the bright stage.
  const int drop = static_cast<int>(std::lround(std::max(1.f, static_cast<float>(pixels) * 0.05f)));
  raster.blendMask(p.glyphs, x, top + drop, {40, 30, 50, byte(placed.color.a * 0.28f)});
  raster.blendMask(p.glyphs, x, top, {byte(placed.color.r), byte(placed.color.g), byte(placed.color.b), byte(placed.color.a)});
}

void TextRenderer::draw(Rasteriser& raster, const std::vector<TextLine>& lines, const SDL_FRect& rect, const std::string& alignment,
                        float scale, const std::string& face) {
  const bool display = face == kDisplayFace;
  struct Row {
    std::vector<Placed> pieces;
    std::vector<int> pixels;
    float width = 0.f;
    int ascent = 0, height = 0;
  };
  // Dropped between pieces of text, never while one is laid out: its rows point into the cache.
  if (pieces_.size() >= kMaxPieces) pieces_.clear();
  std::vector<Row> rows;
  for (const TextLine& line : lines) {
    rows.emplace_back();
    for (const TextRun& run : line) {
      const int pixels = std::max(4, static_cast<int>(std::lround(run.size * scale)));
      for (const std::string& word : words(run.text)) {
        const Piece& p = piece(word, pixels, run.bold, display);
        if (rect.w > 0.f && !rows.back().pieces.empty() && rows.back().width + static_cast<float>(p.width) > rect.w)
          rows.emplace_back();
        Row& row = rows.back();
        row.pieces.push_back({&p, run.color, row.width});
        row.pixels.push_back(pixels);
        row.width += static_cast<float>(p.width);
        row.ascent = std::max(row.ascent, p.ascent);
        row.height = std::max(row.height, p.height);
      }
    }
    if (rows.back().height == 0)
      if (TTF_Font* f = font(std::max(4, static_cast<int>(std::lround(48.f * scale))), false)) rows.back().height = TTF_FontLineSkip(f);
  }
  float total = 0.f;
  for (const Row& r : rows) total += static_cast<float>(r.height);
  float y = rect.y + (rect.h - total) * 0.5f;
  for (Row& row : rows) {
    float x = rect.x + (rect.w - row.width) * 0.5f;
    if (alignment == "left") x = rect.x;
    if (alignment == "right") x = rect.x + rect.w - row.width;
    for (size_t i = 0; i < row.pieces.size(); ++i) {
      Placed placed = row.pieces[i];
      placed.x += x;
      drawPiece(raster, placed, y + static_cast<float>(row.ascent), row.pixels[i]);
    }
    y += static_cast<float>(row.height);
  }
}

}  // namespace desktop
