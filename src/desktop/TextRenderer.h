#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "desktop/FontCache.h"
#include "desktop/Rasteriser.h"
#include "desktop/RichText.h"

namespace desktop {

// Draws styled text with the bundled fonts. Each distinct piece of text at a size is
// rendered once, as the coverage of its glyphs, and tinted when drawn; the cache is dropped when it grows past a
// bound, so changing counters cannot fill memory.
class TextRenderer {
 public:
  explicit TextRenderer(std::filesystem::path fontFolder);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Lays the lines out inside the rectangle (pixels, top-left origin): wrapped at its width,
  // aligned "left", "center" or "right", centred vertically. `scale` turns reference units
  // into pixels.
  // `face` "display" sets it in the titles' font, anything else in the body font.
  void draw(Rasteriser& raster, const std::vector<TextLine>& lines, const SDL_FRect& rect, const std::string& alignment,
            float scale, const std::string& face = {});
  static constexpr const char* kDisplayFace = "display";
  size_t cachedPieces() const { return pieces_.size(); }

 private:
  struct Piece {
    AlphaMask glyphs;
    int width = 0, height = 0, ascent = 0;
  };
  struct Placed {
    const Piece* piece;
    glm::vec4 color;
    float x;
  };
  TTF_Font* font(int pixels, bool bold, bool display = false);
  const Piece& piece(const std::string& text, int pixels, bool bold, bool display);
  static void drawPiece(Rasteriser& raster, const Placed& placed, float baseline, int pixels);

  FontCache fonts_;
  std::map<std::tuple<std::string, int, bool, bool>, Piece> pieces_;
};

}  // namespace desktop
