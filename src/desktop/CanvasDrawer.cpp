#include "desktop/CanvasDrawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/render/Renderers.h"

namespace desktop {

namespace {

SDL_Color toColor(const glm::vec4& c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool isEmpty(const SDL_FRect& r) { return r.w <= 0.f || r.h <= 0.f; }

}  // namespace

CanvasDrawer::CanvasDrawer(SDL_Renderer* renderer, std::filesystem::path resourceRoot)
    : renderer_(renderer), resourceRoot_(std::move(resourceRoot)), text_(renderer, resourceRoot_ / "Fonts") {}

CanvasDrawer::~CanvasDrawer() {
  for (auto& [path, t] : sprites_)
    if (t) SDL_DestroyTexture(t);
}

SDL_FRect CanvasDrawer::toTopLeft(const engine::ScreenRect& rect, int height) {
  const glm::vec2 size = rect.size();
  return {rect.min.x, static_cast<float>(height) - rect.max.y, size.x, size.y};
}

void CanvasDrawer::draw(const engine::Engine& engine, int width, int height) {
  width_ = width;
  const float screenScale = std::min(static_cast<float>(width) / 1080.f, static_cast<float>(height) / 1920.f);
  for (const auto& root : engine.roots()) walk(*root, screenScale, height, false);
  auto canvases = engine.findAll<engine::Canvas>();
  std::erase_if(canvases, [](const engine::Canvas* c) { return !c->enabled(); });
  std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
    const bool aOver = a->mode == "overlay", bOver = b->mode == "overlay";
    return aOver != bOver ? !aOver : a->sortOrder < b->sortOrder;
  });
  for (const engine::Canvas* canvas : canvases) walk(canvas->object(), canvas->scale(), height, true);
}

void CanvasDrawer::walk(const engine::SceneObject& object, float scale, int height, bool insideCanvas) {
  if (!object.activeSelf() || object.destroyed()) return;
  // A canvas is drawn in its own turn, with everything under it.
  if (object.getComponent<engine::Canvas>() && !insideCanvas) return;
  auto rect = [&] {
    SDL_FRect r = toTopLeft(engine::screenRectOf(object), height);
    return isEmpty(r) ? SDL_FRect{0.f, 0.f, static_cast<float>(width_), static_cast<float>(height)} : r;
  };
  if (auto* image = object.getComponent<engine::Image>(); image && image->enabled()) drawImage(*image, rect(), scale);
  if (auto* label = object.getComponent<engine::TextLabel>(); label && label->enabled()) drawLabel(*label, rect(), scale);
  for (const auto& child : object.children())
    if (!child->getComponent<engine::Canvas>()) walk(*child, scale, height, insideCanvas);
}

void CanvasDrawer::drawImage(const engine::Image& image, const SDL_FRect& r, float scale) {
  if (image.color.a <= 0.f) return;
  const SDL_Color c = toColor(image.color);
  if (!image.sprite.empty())
    if (SDL_Texture* t = sprite(image.sprite)) {
      SDL_SetTextureColorMod(t, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t, c.a);
      SDL_RenderCopyF(renderer_, t, nullptr, &r);
      return;
    }
  // A rounded panel: three rectangles and a quarter disc in each corner, since the
  // software renderer fills rectangles far faster than long thin triangles.
  const float radius = std::min({image.cornerRadius * scale, r.w * 0.5f, r.h * 0.5f});
  SDL_SetRenderDrawBlendMode(renderer_, c.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect bands[3] = {{r.x + radius, r.y, r.w - 2.f * radius, r.h},
                              {r.x, r.y + radius, radius, r.h - 2.f * radius},
                              {r.x + r.w - radius, r.y + radius, radius, r.h - 2.f * radius}};
  SDL_RenderFillRectsF(renderer_, bands, radius > 0.f ? 3 : 1);
  if (radius <= 0.5f) return;
  const SDL_FPoint corners[4] = {{r.x + r.w - radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + radius},
                                 {r.x + r.w - radius, r.y + radius}};
  constexpr int steps = 6;
  panel_.clear();
  for (int k = 0; k < 4; ++k)
    for (int s = 0; s < steps; ++s) {
      const float a0 = (static_cast<float>(k) + static_cast<float>(s) / steps) * std::numbers::pi_v<float> * 0.5f;
      const float a1 = (static_cast<float>(k) + static_cast<float>(s + 1) / steps) * std::numbers::pi_v<float> * 0.5f;
      panel_.push_back({corners[k], c, {0, 0}});
      panel_.push_back({{corners[k].x + radius * std::cos(a0), corners[k].y + radius * std::sin(a0)}, c, {0, 0}});
      panel_.push_back({{corners[k].x + radius * std::cos(a1), corners[k].y + radius * std::sin(a1)}, c, {0, 0}});
    }
  SDL_RenderGeometry(renderer_, nullptr, panel_.data(), static_cast<int>(panel_.size()), nullptr, 0);
}

void CanvasDrawer::drawLabel(const engine::TextLabel& label, const SDL_FRect& rect, float scale) {
  if (label.text.empty() || label.color.a <= 0.f) return;
  text_.draw(parseRichText(label.text, label.richText, label.color, label.fontSize, label.bold), rect, label.alignment, scale);
}

SDL_Texture* CanvasDrawer::sprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  SDL_Texture* t = nullptr;
  if (path.find("..") == std::string::npos && !path.empty() && path[0] != '/')
    t = IMG_LoadTexture(renderer_, (resourceRoot_ / path).string().c_str());
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return sprites_[path] = t;
}

}  // namespace desktop
