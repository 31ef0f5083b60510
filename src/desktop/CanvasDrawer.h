#pragma once
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/BlurCache.h"
#include "desktop/IconBook.h"
#include "desktop/PanelCorners.h"
#include "desktop/Rasteriser.h"
#include "desktop/SoftShadow.h"
#include "desktop/TextRenderer.h"
#include "desktop/UiParts.h"
#include "engine/ui/Layout.h"

namespace engine {
class Engine;
class SceneObject;
class Image;
class TextLabel;
class BackdropBlur;
class DropShadow;
class VectorIcon;
struct Texture;
}  // namespace engine

namespace desktop {

class DisplayList;

// Draws the on-screen UI after the 3D scene: first what is not under any canvas (laid over
// the whole screen at the reference scale), then the canvases in sortOrder (camera canvases
// first at the same order); inside a canvas, parents before their children. A clip's picture
// (a VideoPlayer on the camera's near plane) is drawn in its canvas's turn, so a full-screen
// clip covers the UI below it and its own buttons stay on top. A held button is drawn pressed.
class CanvasDrawer {
 public:
  explicit CanvasDrawer(std::filesystem::path resourceRoot);
  ~CanvasDrawer();
  CanvasDrawer(const CanvasDrawer&) = delete;
  CanvasDrawer& operator=(const CanvasDrawer&) = delete;

  // With the list the rasteriser records into, the UI's kept layers (text, icons, shadows) are
  // held by the list rather than copied into it.
  void draw(Rasteriser& raster, const engine::Engine& engine, DisplayList* list = nullptr);
  // The layers (words, icons, shadows) rasterised since the drawer began, and the labels laid
  // out: what drawing an unchanged UI again must not add to.
  size_t layersMade() const {
    return text_.piecesRendered() + icons_.masksMade() + shadows_.shadowsMade() + panelCorners_.made();
  }
  size_t labelsLaidOut() const { return text_.labelsLaidOut(); }
  // A layout rectangle (bottom-left origin) as SDL's top-left one.
  static SDL_FRect toTopLeft(const engine::ScreenRect& rect, int height);

 private:
  void walk(Rasteriser& raster, const engine::SceneObject& object, float scale, bool insideCanvas);
  template <class RectOf>
  void drawOwnParts(Rasteriser& raster, const UiParts& parts, const RectOf& rect, float scale);
  void walkChildren(Rasteriser& raster, const engine::SceneObject& object, float scale, bool insideCanvas);
  void drawBlur(Rasteriser& raster, const engine::BackdropBlur& blur, const SDL_FRect& rect, float scale);
  void drawImage(Rasteriser& raster, const engine::Image& image, const SDL_FRect& rect, float scale);
  void drawShadow(Rasteriser& raster, const engine::DropShadow& shadow, const engine::Image* panel, const SDL_FRect& rect,
                  float scale);
  void drawIcon(Rasteriser& raster, const engine::VectorIcon& icon, const SDL_FRect& rect);
  void drawLabel(Rasteriser& raster, const engine::TextLabel& label, const SDL_FRect& rect, float scale);
  SDL_Surface* sprite(const std::string& path);
  SDL_Surface* textureSurface(const std::shared_ptr<const engine::Texture>& texture);

  // How a held button is drawn: a little smaller about its middle, a little darker.
  static constexpr float kPressedScale = 0.94f;
  static constexpr float kPressedShade = 0.8f;
  struct PressedDrawing {
    bool active = false;
    SDL_FPoint centre{0.f, 0.f};
  };
  PressedDrawing pressed_;
  DisplayList* list_ = nullptr;  // the list recorded into during draw, if any

  std::filesystem::path resourceRoot_;
  TextRenderer text_;
  static constexpr const char* kIconBook = "PW/Icons/Glyphs.json";
  IconBook icons_;
  SoftShadow shadows_;
  PanelCorners panelCorners_;
  UiPartsIndex parts_;
  std::map<std::string, SDL_Surface*> sprites_;  // ARGB8888, or null when the file cannot be read
  // The last run-time picture drawn, converted once: a screenshot stays on screen for many frames.
  std::weak_ptr<const engine::Texture> texture_;
  SDL_Surface* textureSurface_ = nullptr;
  // One cache for each blurred panel of the frame, in drawing order; panels that are gone
  // take their pictures with them.
  // Held apart: a recorded frame runs them once it is painted.
  std::vector<std::unique_ptr<BlurCache>> blurs_;
  size_t blursThisFrame_ = 0;
};

}  // namespace desktop
