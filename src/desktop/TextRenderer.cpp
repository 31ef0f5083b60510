/*
 * Lays out styled text in rows and blends it, with a drop shadow, into a rasteriser or display
 * list. layOut() splits runs into words, fetches each word's glyph mask through piece() and wraps
 * the rows; place() then aligns those rows in a rectangle and draws them. draw() does both on each
 * call, while drawLabel() keeps a slot's rows and lays them out again only when something they
 * depend on changes. nextFrame() moves on the frame count by which labels long undrawn are
 * dropped.
 */
#include "desktop/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// Labels not drawn for this many frames lose their kept lines (their words stay a while longer).
constexpr uint64_t kLabelKeptFrames = 120;

// The alpha of a rendered ARGB8888 piece of text: how much each pixel is covered.
AlphaMask coverageOf(SDL_Surface* s) {
  AlphaMask mask{s->w, s->h, std::vector<Uint8>(static_cast<size_t>(s->w) * static_cast<size_t>(s->h))};
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const int shift = s->format->Ashift;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, in bytes, as a surface may pad them; the mask has no padding.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) mask.coverage[static_cast<size_t>(y) * s->w + x] = static_cast<Uint8>(row[x] >> shift);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return mask;
}

// Words with their trailing spaces, so a line can break between any two.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // A word ends where a space is followed by something else: "a  b c" gives "a  ", "b " and "c".
  // Leading spaces become a piece of their own.
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] != ' ' && text[i - 1] == ' ') {
      out.push_back(text.substr(start, i - start));
      start = i;
    }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

Uint8 textByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

TextRenderer::TextRenderer(std::filesystem::path fontFolder) : fonts_(std::move(fontFolder)) {}

// The titles' font has one weight; a title it cannot open falls back to the body font.
TTF_Font* TextRenderer::font(int pixels, bool bold, bool display) {
  if (display)
    if (TTF_Font* title = fonts_.font("Comfortaa-Bold.ttf", pixels)) return title;
  return fonts_.font(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", pixels);
}

std::shared_ptr<const TextRenderer::Piece> TextRenderer::piece(std::string_view text, int pixels, bool bold, bool display) {
  // Colour is not part of the key: glyphs are rendered white, only their alpha is kept, and the
  // colour comes in when they are blended. One piece so serves the text in any colour and its
  // shadow too.
  return pieces_.get(std::tuple<std::string_view, int, bool, bool>{text, pixels, bold, display}, [&] {
    auto p = std::make_shared<Piece>();
    if (TTF_Font* f = font(pixels, bold, display)) {
      // SDL_ttf needs a terminated string, which a view into a longer text is not.
      const std::string word(text);
      p->ascent = TTF_FontAscent(f);
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, word.c_str(), SDL_Color{255, 255, 255, 255})) {
        AlphaMask glyphs = coverageOf(s);
        if (!glyphs.coverage.empty()) p->glyphs = MaskLayer::make(std::move(glyphs));
        p->width = s->w;
        p->height = s->h;
        SDL_FreeSurface(s);
      } else {
        // Nothing was rendered, but the measured size still takes its room in the row.
        TTF_SizeUTF8(f, word.c_str(), &p->width, &p->height);
      }
    }
    return std::shared_ptr<const Piece>(std::move(p));
  });
}

TextRenderer::Lines TextRenderer::layOut(const std::vector<TextLine>& lines, float wrap, float scale, bool display) {
  ++laidOut_;
  Lines rows;
  for (const TextLine& line : lines) {
    rows.emplace_back();
    for (const TextRun& run : line) {
      const int pixels = std::max(4, static_cast<int>(std::lround(run.size * scale)));
      // A soft drop shadow keeps light text readable on the bright stage.
      const int drop = static_cast<int>(std::lround(std::max(1.f, static_cast<float>(pixels) * 0.05f)));
      const SDL_Color colour{textByte(run.color.r), textByte(run.color.g), textByte(run.color.b), textByte(run.color.a)};
      // Tied to the text's own alpha, so the shadow fades along with the text.
      const SDL_Color shadow{40, 30, 50, textByte(run.color.a * 0.28f)};
      for (std::string_view word : words(run.text)) {
        auto p = piece(word, pixels, run.bold, display);
        // With a wrap of 100 and a row 70 wide, a word of 40 starts a new row. An empty row takes
        // its word whatever the width, so a word wider than the wrap stands alone instead of
        // leaving a blank row above it. A wrap of zero or less turns wrapping off.
        if (wrap > 0.f && !rows.back().pieces.empty() && rows.back().width + static_cast<float>(p->width) > wrap) rows.emplace_back();
        Row& row = rows.back();
        row.ascent = std::max(row.ascent, p->ascent);
        row.height = std::max(row.height, p->height);
        const float at = row.width;
        row.width += static_cast<float>(p->width);
        // Positions count from the row's left edge, so place() can align the row without a new
        // layout. The piece is moved away here, so its sizes are read before this.
        row.pieces.push_back({std::move(p), colour, shadow, at, drop});
      }
    }
    // A line with no text still takes up the height of one at size 48, so blank lines show as
    // gaps.
    if (rows.back().height == 0)
      if (TTF_Font* f = font(std::max(4, static_cast<int>(std::lround(48.f * scale))), false)) rows.back().height = TTF_FontLineSkip(f);
  }
  return rows;
}

void TextRenderer::place(Rasteriser& raster, DisplayList* list, const Lines& rows, const SDL_FRect& rect, std::string_view alignment) {
  float total = 0.f;
  for (const Row& r : rows) total += static_cast<float>(r.height);
  // Rows taller than the rectangle stick out equally above and below.
  float y = rect.y + (rect.h - total) * 0.5f;
  for (const Row& row : rows) {
    // Centred, unless the alignment is exactly "left" or "right".
    float x = rect.x + (rect.w - row.width) * 0.5f;
    if (alignment == "left") x = rect.x;
    if (alignment == "right") x = rect.x + rect.w - row.width;
    // The row's tallest ascent sets one baseline, so words of different sizes stand on the same
    // line.
    const float baseline = y + static_cast<float>(row.ascent);
    for (const Placed& placed : row.pieces) {
      const Piece& p = *placed.piece;
      if (!p.glyphs) continue;
      const int left = static_cast<int>(std::lround(placed.x + x));
      const int top = static_cast<int>(std::lround(baseline)) - p.ascent;
      // The shadow goes first, so the word's own glyphs lie on top of it.
      blendLayer(raster, list, p.glyphs, left, top + placed.drop, placed.shadow);
      blendLayer(raster, list, p.glyphs, left, top, placed.colour);
    }
    y += static_cast<float>(row.height);
  }
}

void TextRenderer::draw(Rasteriser& raster, const std::vector<TextLine>& lines, const SDL_FRect& rect, const std::string& alignment,
                        float scale, const std::string& face, DisplayList* list) {
  place(raster, list, layOut(lines, rect.w, scale, face == kDisplayFace), rect, alignment);
}

bool TextRenderer::KeptLabel::same(const LabelText& label, float withScale, float withWrap) const {
  // Covers what the layout is made from. Alignment and the rectangle's position and height are
  // left out, as place() applies them on every draw; the width counts, since it is the wrap.
  return text == label.text && face == label.face && rich == label.rich && bold == label.bold && colour == label.colour &&
         size == label.size && scale == withScale && wrap == withWrap;
}

void TextRenderer::drawLabel(Rasteriser& raster, DisplayList* list, uintptr_t slot, const LabelText& label, const SDL_FRect& rect,
                             std::string_view alignment, float scale) {
  KeptLabel& kept = labels_[slot];
  // A slot seen for the first time has no lines yet, so it is laid out whatever its other fields
  // hold.
  if (kept.lines.empty() || !kept.same(label, scale, rect.w)) {
    kept.text = label.text;
    kept.face = label.face;
    kept.rich = label.rich;
    kept.bold = label.bold;
    kept.colour = label.colour;
    kept.size = label.size;
    kept.scale = scale;
    kept.wrap = rect.w;
    kept.lines = layOut(parseRichText(kept.text, label.rich, label.colour, label.size, label.bold), rect.w, scale,
                        label.face == kDisplayFace);
  }
  kept.lastDrawn = frame_;
  place(raster, list, kept.lines, rect, alignment);
}

void TextRenderer::nextFrame() {
  ++frame_;
  if (frame_ % kLabelKeptFrames != 0) return;
  // The sweep runs only every 120 frames, so a label goes 121 to 240 frames after its last draw:
  // one drawn at frame 119 goes at 240, one drawn at 120 stays until 360. Adding on the left
  // avoids an unsigned subtraction that could wrap below zero.
  std::erase_if(labels_, [&](const auto& entry) { return entry.second.lastDrawn + kLabelKeptFrames < frame_; });
}

}  // namespace desktop
