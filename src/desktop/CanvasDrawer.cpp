/*
 * Walks the scene's objects twice over: once from the roots for what lies outside canvases, then
 * once for each enabled canvas. Each visit draws the object's own parts and then its children,
 * passing down the scale and, under a mask, a clipped rasteriser. The press state and the display
 * list are members set for the length of a walk or a draw, so the drawing methods read them
 * instead of taking them as arguments. Pictures, glyphs, shadows and blurs are kept between
 * frames, so a drawer should outlive the frames it draws.
 */
#include "desktop/CanvasDrawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "desktop/DisplayList.h"
#include "desktop/VideoDrawer.h"
#include "engine/render/Renderers.h"
#include "engine/ui/BackdropBlur.h"
#include "engine/ui/DropShadow.h"
#include "engine/ui/VectorIcon.h"
#include "loading/VideoPlayer.h"

namespace desktop {

namespace {

// Clamps before scaling and rounds to nearest, so 0.5 becomes 128 and values above 1 stay at 255.
SDL_Color toColor(const glm::vec4& c) {
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool isEmpty(const SDL_FRect& r) { return r.w <= 0.f || r.h <= 0.f; }

bool isHeldButton(const engine::Button* button) { return button && button->held() && button->enabled(); }

// A held button's colours darken; its see-through parts stay as they are.
glm::vec4 darkenedForPress(const glm::vec4& colour, float shade) { return glm::vec4(glm::vec3(colour) * shade, colour.a); }

SDL_FRect shrunkAbout(const SDL_FRect& r, SDL_FPoint centre, float k) {
  return {centre.x + (r.x - centre.x) * k, centre.y + (r.y - centre.y) * k, r.w * k, r.h * k};
}

}  // namespace

CanvasDrawer::CanvasDrawer(std::filesystem::path resourceRoot)
    : resourceRoot_(std::move(resourceRoot)), text_(resourceRoot_ / "Fonts"), icons_(resourceRoot_ / kIconBook) {}

CanvasDrawer::~CanvasDrawer() {
  for (auto& [path, s] : sprites_) SDL_FreeSurface(s);
  SDL_FreeSurface(textureSurface_);
}

// The rectangle's top edge becomes its y: on a target 1920 high, a max.y of 1900 gives 20.
SDL_FRect CanvasDrawer::toTopLeft(const engine::ScreenRect& rect, int height) {
  const glm::vec2 size = rect.size();
  return {rect.min.x, static_cast<float>(height) - rect.max.y, size.x, size.y};
}

void CanvasDrawer::draw(Rasteriser& raster, const engine::Engine& engine, DisplayList* list) {
  list_ = list;
  text_.nextFrame();
  parts_.nextFrame();
  const float width = static_cast<float>(raster.width()), height = static_cast<float>(raster.height());
  // The tighter side decides, so the reference layout of 1080 x 1920 fits whole: 540 x 1200 gives
  // min(0.5, 0.625) = 0.5.
  const float screenScale = std::min(width / 1080.f, height / 1920.f);
  blursThisFrame_ = 0;
  for (const auto& root : engine.roots()) walk(raster, *root, screenScale, false);
  auto canvases = engine.findAll<engine::Canvas>();
  std::erase_if(canvases, [](const engine::Canvas* c) { return !c->enabled(); });
  // In sortOrder; at the same order camera canvases go before overlays.
  std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
    const bool aOver = a->mode == "overlay", bOver = b->mode == "overlay";
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : (aOver != bOver && !aOver);
  });
  for (const engine::Canvas* canvas : canvases) walk(raster, canvas->object(), canvas->scale(), true);
  // Drops the caches beyond those this frame handed out. They are matched to panels by drawing
  // order alone, so a panel that appears earlier in the order shifts the later ones onto other
  // caches, which then blur afresh.
  blurs_.resize(blursThisFrame_);
  list_ = nullptr;
}

void CanvasDrawer::walk(Rasteriser& raster, const engine::SceneObject& object, float scale, bool insideCanvas) {
  if (!object.activeSelf() || object.destroyed()) return;
  // A zero scale hides an element and everything under it.
  if (object.local.scale.x == 0.f || object.local.scale.y == 0.f) return;
  // A canvas is drawn in its own turn, with everything under it.
  const UiParts& parts = parts_.of(object);
  // Only the pass outside canvases stops here. The canvas pass enters with insideCanvas set, and
  // walkChildren skips nested canvases before they get this far.
  if (parts.canvas && !insideCanvas) return;
  // Worked out the first time a part asks for it.
  std::optional<SDL_FRect> placed;
  // An object whose layout rectangle has no area is given the whole target instead.
  auto plainRect = [&] {
    if (!placed) {
      SDL_FRect r = toTopLeft(engine::screenRectOf(object), raster.height());
      placed = isEmpty(r) ? SDL_FRect{0.f, 0.f, static_cast<float>(raster.width()), static_cast<float>(raster.height())} : r;
    }
    return *placed;
  };
  // A held button and all it holds shrink a little about its middle and darken, until let go.
  const bool startsPress = !pressed_.active && isHeldButton(parts.button);
  // Only the outermost held button starts a press. Anything held inside it shrinks about the same
  // centre, and startsPress tells this call that it is the one to clear the state after its
  // children are drawn.
  if (startsPress) {
    const SDL_FRect r = plainRect();
    pressed_ = {true, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}};
  }
  const float pressScale = pressed_.active ? kPressedScale : 1.f;
  auto rect = [&] { return pressed_.active ? shrunkAbout(plainRect(), pressed_.centre, kPressedScale) : plainRect(); };
  // The press scale goes to the own parts only. Children receive the plain scale and apply the
  // factor themselves; handing it down would compound it to 0.94 x 0.94, about 0.88, one level
  // deeper.
  drawOwnParts(raster, parts, rect, scale * pressScale);
  // The mask clips the children, not the object's own parts, which are already drawn by now.
  if (auto* mask = parts.mask; mask && mask->enabled()) {
    const SDL_FRect r = rect();
    Rasteriser clipped(raster, SDL_Rect{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                                        static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))});
    walkChildren(clipped, object, scale, insideCanvas);
  } else {
    walkChildren(raster, object, scale, insideCanvas);
  }
  if (startsPress) pressed_ = {};
}

// The order of the calls is the stacking order: the blur takes in what is already behind the
// object, the shadow lies over that, and the label ends on top. The rectangle comes as a callable
// so that objects with nothing to draw skip the layout work.
template <class RectOf>
void CanvasDrawer::drawOwnParts(Rasteriser& raster, const UiParts& parts, const RectOf& rect, float scale) {
  if (auto* blur = parts.blur; blur && blur->enabled() && blur->strength > 0.f) drawBlur(raster, *blur, rect(), scale);
  const engine::Image* image = parts.image && parts.image->enabled() ? parts.image : nullptr;
  if (auto* shadow = parts.shadow; shadow && shadow->enabled()) drawShadow(raster, *shadow, image, rect(), scale);
  if (image) drawImage(raster, *image, rect(), scale);
  if (auto* icon = parts.icon; icon && icon->enabled()) drawIcon(raster, *icon, rect());
  if (auto* video = parts.video; video && video->enabled()) VideoDrawer::draw(raster, *video);
  if (auto* label = parts.label; label && label->enabled()) drawLabel(raster, *label, rect(), scale);
}

// A canvas under another object is drawn in its own turn (walk passes it over outside one).
void CanvasDrawer::walkChildren(Rasteriser& raster, const engine::SceneObject& object, float scale, bool insideCanvas) {
  for (const auto& child : object.children())
    if (!parts_.of(*child).canvas) walk(raster, *child, scale, insideCanvas);
}

// Strength is a blur radius in reference units; half of it per box pass gives about that width.
void CanvasDrawer::drawBlur(Rasteriser& raster, const engine::BackdropBlur& blur, const SDL_FRect& r, float scale) {
  const float strength = std::clamp(blur.strength, 0.f, engine::BackdropBlur::kMaxStrength);
  // A clamped strength of 10 at scale 1 gives radius 5; anything that rounds to 0 is left undrawn
  // and takes no cache.
  const int radius = static_cast<int>(std::lround(strength * scale * 0.5f));
  if (radius < 1) return;
  if (blursThisFrame_ == blurs_.size()) blurs_.push_back(std::make_unique<BlurCache>());
  BlurCache* cache = blurs_[blursThisFrame_++].get();
  const SDL_Rect area{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.w)),
                      static_cast<int>(std::lround(r.h))};
  // The callback captures the cache as a raw pointer, which stays good when blurs_ grows because
  // each cache is held by its own unique_ptr.
  raster.readBack(area, static_cast<uint64_t>(radius), [cache, area, radius](Rasteriser& r) { cache->blur(r, area, radius); });
}

void CanvasDrawer::drawImage(Rasteriser& raster, const engine::Image& image, const SDL_FRect& r, float scale) {
  if (image.color.a <= 0.f) return;
  const glm::vec4 colour = pressed_.active ? darkenedForPress(image.color, kPressedShade) : image.color;
  const SDL_Color c = toColor(colour);
  // A run-time texture comes before a sprite. When neither yields a surface, the image falls
  // through to being drawn as a plain coloured panel.
  if (image.texture)
    if (SDL_Surface* s = textureSurface(image.texture)) {
      raster.blitImage(s, r, c);
      return;
    }
  if (!image.sprite.empty())
    if (SDL_Surface* s = sprite(image.sprite)) {
      raster.blitImage(s, r, c);
      return;
    }
  // A rounded panel: three bands and a quarter disc in each corner, meeting edge to edge so
  // a see-through panel shows no seams.
  const float radius = std::min({image.cornerRadius * scale, r.w * 0.5f, r.h * 0.5f});
  if (radius <= 0.5f) {
    raster.fillRect(r, c);
    return;
  }
  raster.fillRect({r.x + radius, r.y, r.w - 2.f * radius, r.h}, c);
  raster.fillRect({r.x, r.y + radius, radius, r.h - 2.f * radius}, c);
  raster.fillRect({r.x + r.w - radius, r.y + radius, radius, r.h - 2.f * radius}, c);
  // Kept corners are used only while recording into a list; painting directly, or finding none
  // kept, builds the triangles below.
  if (list_ && raster.recording())
    if (auto kept = panelCorners_.kept(r, radius, c)) {
      list_->triangles(raster.drawingArea(), *kept);
      return;
    }
  const CornerStore corners = PanelCorners::make(r, radius, c);
  for (size_t i = 0; i + 3 <= corners.size(); i += 3) raster.fillTriangle(corners[i], corners[i + 1], corners[i + 2]);
}

void CanvasDrawer::drawLabel(Rasteriser& raster, const engine::TextLabel& label, const SDL_FRect& rect, float scale) {
  if (label.text.empty() || label.color.a <= 0.f || label.fontSize <= 0.f) return;
  const TextRenderer::LabelText text{label.text, label.richText, label.color, label.fontSize, label.bold, label.font};
  text_.drawLabel(raster, list_, reinterpret_cast<uintptr_t>(&label), text, rect, label.alignment, scale);
}

// The shadow lies under the panel, so where an opaque panel will cover it nothing is blended.
void CanvasDrawer::drawShadow(Rasteriser& raster, const engine::DropShadow& shadow, const engine::Image* panel,
                              const SDL_FRect& r, float scale) {
  // A pressed button and what it holds cast no shadow.
  if (shadow.color.a <= 0.f || isEmpty(r) || pressed_.active) return;
  const int width = static_cast<int>(std::lround(r.w)), height = static_cast<int>(std::lround(r.h));
  const float cornerRadius = panel ? std::min({panel->cornerRadius * scale, r.w * 0.5f, r.h * 0.5f}) : 0.f;
  const int soft = std::max(1, static_cast<int>(std::lround(shadow.softness * scale)));
  // The layer starts one softness outside the panel on the left and top. The vertical offset is
  // subtracted because layout y rises while pixel y falls.
  const int x = static_cast<int>(std::lround(r.x + shadow.offset.x * scale)) - soft;
  const int y = static_cast<int>(std::lround(r.y - shadow.offset.y * scale)) - soft;
  SoftShadow::Hole hole;
  // Only a fully opaque plain panel gets a hole, since a shadow could show through a see-through
  // one, a sprite or a texture. A square corner clears a rounded one at about 0.293 of the radius,
  // so 0.3 rounded up plus one pixel keeps the hole under the panel: radius 21 gives an inset of
  // 8. The hole is measured from the layer's own corner, hence the subtraction of x and y.
  if (panel && panel->color.a >= 1.f && panel->sprite.empty() && !panel->texture) {
    const int inset = static_cast<int>(std::ceil(cornerRadius * 0.3f)) + 1;
    hole = {static_cast<int>(std::lround(r.x)) - x + inset, static_cast<int>(std::lround(r.y)) - y + inset,
            width - 2 * inset, height - 2 * inset};
  }
  const SDL_Color colour = toColor(shadow.color);
  const auto pieces = shadows_.pieces(width, height, static_cast<int>(std::lround(cornerRadius)), soft, hole);
  for (const SoftShadow::Layer& piece : *pieces) blendLayer(raster, list_, piece.layer, x + piece.x, y + piece.y, colour);
}

void CanvasDrawer::drawIcon(Rasteriser& raster, const engine::VectorIcon& icon, const SDL_FRect& r) {
  if (icon.color.a <= 0.f || isEmpty(r)) return;
  // The largest whole-pixel square that fits, centred in the rectangle below.
  const int side = static_cast<int>(std::min(r.w, r.h));
  const SharedMask mask = icons_.layer(icon.glyph, side);
  if (!mask) return;
  const glm::vec4 colour = pressed_.active ? darkenedForPress(icon.color, kPressedShade) : icon.color;
  blendLayer(raster, list_, mask, static_cast<int>(std::lround(r.x + (r.w - static_cast<float>(side)) * 0.5f)),
                   static_cast<int>(std::lround(r.y + (r.h - static_cast<float>(side)) * 0.5f)), toColor(colour));
}

SDL_Surface* CanvasDrawer::textureSurface(const std::shared_ptr<const engine::Texture>& texture) {
  // The weak pointer keeps no texture alive, and once its texture is gone it locks to null, so a
  // new texture at the same address is not mistaken for the old one. A texture that failed to
  // convert also matches, and gives null again without another try.
  if (texture_.lock() == texture) return textureSurface_;
  SDL_FreeSurface(textureSurface_);
  textureSurface_ = nullptr;
  texture_ = texture;
  // The size must match exactly, because SDL is about to read width x height x 3 bytes straight
  // from the vector.
  const size_t expected = static_cast<size_t>(std::max(texture->width, 0)) * std::max(texture->height, 0) * 3;
  if (expected == 0 || texture->rgb.size() != expected) return nullptr;
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture->rgb.data()), texture->width,
                                                        texture->height, 24, texture->width * 3, SDL_PIXELFORMAT_RGB24);
  if (!rgb) return nullptr;
  // The first surface only borrows the texture's pixels; the conversion makes a copy of its own,
  // which can outlast the texture.
  textureSurface_ = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rgb);
  return textureSurface_;
}

SDL_Surface* CanvasDrawer::sprite(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  SDL_Surface* converted = nullptr;
  // Refuses empty paths, those starting with a slash, and those with two dots in a row anywhere,
  // even inside a file name.
  if (path.find("..") == std::string::npos && !path.empty() && path[0] != '/')
    if (SDL_Surface* loaded = IMG_Load((resourceRoot_ / path).string().c_str())) {
      converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  // A failure is stored as null too, so a missing file is tried once and not on every frame.
  return sprites_[path] = converted;
}

}  // namespace desktop
