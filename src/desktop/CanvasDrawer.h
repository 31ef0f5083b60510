#pragma once
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/TextRenderer.h"
#include "engine/ui/Layout.h"

namespace engine {
class Engine;
class SceneObject;
class Image;
class TextLabel;
}  // namespace engine

namespace desktop {

// Draws the on-screen UI after the 3D scene: first what is not under any canvas (laid over
// the whole screen at the reference scale), then camera canvases, then overlay canvases,
// each in sortOrder; inside a canvas, parents before their children.
class CanvasDrawer {
 public:
  CanvasDrawer(SDL_Renderer* renderer, std::filesystem::path resourceRoot);
  ~CanvasDrawer();
  CanvasDrawer(const CanvasDrawer&) = delete;
  CanvasDrawer& operator=(const CanvasDrawer&) = delete;

  void draw(const engine::Engine& engine, int width, int height);
  // A layout rectangle (bottom-left origin) as SDL's top-left one.
  static SDL_FRect toTopLeft(const engine::ScreenRect& rect, int height);

 private:
  void walk(const engine::SceneObject& object, float scale, int height, bool insideCanvas);
  void drawImage(const engine::Image& image, const SDL_FRect& rect, float scale);
  void drawLabel(const engine::TextLabel& label, const SDL_FRect& rect, float scale);
  SDL_Texture* sprite(const std::string& path);

  SDL_Renderer* renderer_;
  std::filesystem::path resourceRoot_;
  TextRenderer text_;
  std::map<std::string, SDL_Texture*> sprites_;
  std::vector<SDL_Vertex> panel_;
  int width_ = 0;
};

}  // namespace desktop
