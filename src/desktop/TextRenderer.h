#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "desktop/FontCache.h"
#include "desktop/LayerCache.h"
#include "desktop/MaskLayer.h"
#include "desktop/Rasteriser.h"
#include "desktop/RichText.h"

namespace desktop {

class DisplayList;

// Draws styled text with the bundled fonts. Each word at a size is rendered once, as a layer
// of its glyphs' coverage, and tinted when drawn; the words not drawn for longest are dropped
// past a bound, so changing counters cannot fill memory. A label's lines are laid out once and
// kept while its text, style, size and width stay the same, so an unchanged label costs only
// the placing of its words.
class TextRenderer {
 public:
  explicit TextRenderer(std::filesystem::path fontFolder);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Lays the lines out inside the rectangle (pixels, top-left origin): wrapped at its width,
  // aligned "left", "center" or "right", centred vertically. `scale` turns reference units
  // into pixels.
  // `face` "display" sets it in the titles' font, anything else in the body font.
  // With a list, a rasteriser recording into it holds the words' layers instead of copies.
  void draw(Rasteriser& raster, const std::vector<TextLine>& lines, const SDL_FRect& rect, const std::string& alignment,
            float scale, const std::string& face = {}, DisplayList* list = nullptr);
  static constexpr const char* kDisplayFace = "display";

  // What decides a label's lines besides where it stands.
  struct LabelText {
    std::string_view text;
    bool rich = false;
    glm::vec4 colour{1.f};
    float size = 0.f;  // reference units
    bool bold = false;
    std::string_view face;
  };
  // A label drawn from where it is kept: `slot` names the label (the same one frame after
  // frame); its lines are laid out again only when something that decides them changed.
  void drawLabel(Rasteriser& raster, DisplayList* list, uintptr_t slot, const LabelText& label, const SDL_FRect& rect,
                 std::string_view alignment, float scale);
  // A frame begins: the lines of labels not drawn for a while are let go of.
  void nextFrame();

  size_t cachedPieces() const { return pieces_.size(); }
  // Words rendered by the font since the renderer began.
  size_t piecesRendered() const { return pieces_.made(); }
  // Labels laid out since the renderer began.
  size_t labelsLaidOut() const { return laidOut_; }

 private:
  struct Piece {
    SharedMask glyphs;  // null when the word shows nothing
    int width = 0, height = 0, ascent = 0;
  };
  struct Placed {
    std::shared_ptr<const Piece> piece;
    SDL_Color colour, shadow;
    float x;
    int drop;  // how far below the word its shadow falls
  };
  struct Row {
    std::vector<Placed> pieces;
    float width = 0.f;
    int ascent = 0, height = 0;
  };
  using Lines = std::vector<Row>;
  struct KeptLabel {
    std::string text, face;
    bool rich = false, bold = false;
    glm::vec4 colour{0.f};
    float size = 0.f, scale = 0.f, wrap = 0.f;
    Lines lines;
    uint64_t lastDrawn = 0;
    bool same(const LabelText& label, float scale, float wrap) const;
  };

  TTF_Font* font(int pixels, bool bold, bool display = false);
  std::shared_ptr<const Piece> piece(std::string_view text, int pixels, bool bold, bool display);
  Lines layOut(const std::vector<TextLine>& lines, float wrap, float scale, bool display);
  static void place(Rasteriser& raster, DisplayList* list, const Lines& lines, const SDL_FRect& rect, std::string_view alignment);

  FontCache fonts_;
  LayerCache<std::tuple<std::string, int, bool, bool>, Piece> pieces_{512};
  std::unordered_map<uintptr_t, KeptLabel> labels_;
  uint64_t frame_ = 0;
  size_t laidOut_ = 0;
};

}  // namespace desktop
