/*
 * Sorts each SDL event by type: a press is turned into drawing pixels and offered to the overlay
 * before the engine hears of it, and a key is tried as an editing key before it counts as a game
 * key. The state kept between events, mouseDown_ and the finger map, records which presses the
 * engine was given, and later drags and releases are passed on only for those. Positions depend on
 * the sizes from setScreen, which start at 1 by 1.
 */
#include "desktop/InputMapper.h"

#include <cmath>

namespace desktop {

void InputMapper::setScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
  // At least 1 each, so that fromWindow never divides by zero when a size comes in as zero.
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
}

glm::vec2 InputMapper::fromWindow(float x, float y) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  // With a 1600x1200 drawing in an 800x600 window both scales are 2, so the window point (100, 50)
  // becomes (200, 1100): y is scaled first, then counted from the bottom.
  return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

glm::vec2 InputMapper::fromNormalized(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1.f - y) * static_cast<float>(pixelHeight_)};
}

// Moves and releases ask with create false, and -1 tells them the finger has no touch in the
// engine, as after a press the overlay took.
int InputMapper::fingerId(SDL_FingerID finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The counter only goes up, so a finger put down again gets a new number, and 0 stays the
  // mouse's.
  return fingers_[finger] = nextFinger_++;
}

static engine::Key keyOf(SDL_Keycode code, bool& known) {
  known = true;
  switch (code) {
    case SDLK_SPACE: return engine::Key::Space;
    case SDLK_p: return engine::Key::P;
    // Space is only a filler here; callers have to look at known before using the key.
    default: known = false; return engine::Key::Space;
  }
}

static bool editKeyOf(SDL_Keycode code, engine::EditKey& k) {
  switch (code) {
    case SDLK_BACKSPACE: k = engine::EditKey::Backspace; return true;
    case SDLK_DELETE: k = engine::EditKey::Delete; return true;
    case SDLK_LEFT: k = engine::EditKey::Left; return true;
    case SDLK_RIGHT: k = engine::EditKey::Right; return true;
    case SDLK_HOME: k = engine::EditKey::Home; return true;
    case SDLK_END: k = engine::EditKey::End; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: k = engine::EditKey::Enter; return true;
    default: return false;
  }
}

bool InputMapper::editKey(const SDL_Keysym& key) {
  // Ctrl+V (Cmd+V on a Mac keyboard) pastes the clipboard's text as if it were typed.
  if (key.sym == SDLK_v && (key.mod & (KMOD_CTRL | KMOD_GUI))) {
    // SDL hands over a copy of the text that has to be given back with SDL_free.
    if (char* pasted = SDL_GetClipboardText()) {
      input_.typeText(pasted);
      SDL_free(pasted);
    }
    // Handled even when no text came, so the V does not go on to the game keys.
    return true;
  }
  engine::EditKey k;
  if (!editKeyOf(key.sym, k)) return false;
  input_.pressEditKey(k);
  return true;
}

bool InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_WINDOWEVENT:
      return e.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_TEXTINPUT:
      input_.typeText(e.text.text);
      return true;
    case SDL_KEYDOWN: {
      if (e.key.keysym.sym == SDLK_ESCAPE) return false;
      // Comes before the repeat check below, so holding Backspace goes on deleting while a held
      // game key counts as one press.
      if (editKey(e.key.keysym)) return true;
      bool known = false;
      const engine::Key k = keyOf(e.key.keysym.sym, known);
      if (known && !e.key.repeat) input_.pressKey(k);
      return true;
    }
    case SDL_KEYUP: {
      bool known = false;
      const engine::Key k = keyOf(e.key.keysym.sym, known);
      if (known) input_.releaseKey(k);
      return true;
    }
    // Touch screens also send mouse events marked as such; the finger events carry them.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        const glm::vec2 at = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Leaves mouseDown_ false, so motion until the button comes up is a hover and the release
        // is dropped.
        if (overlayTakes(at)) return true;
        mouseDown_ = true;
        input_.pressTouch(0, at);
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      if (mouseDown_)
        input_.moveTouch(0, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      else
        input_.hoverPointer(fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEWHEEL: {
      // Whole steps come from a wheel; a touchpad's smooth scrolling arrives in fractions.
      const bool flipped = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
      const glm::vec2 steps = glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * (flipped ? -1.f : 1.f);
      // A step of (0, 1) goes on as a wheel step; (0, 0.5) goes on as a touchpad scroll of -5 in
      // y.
      if (steps.y == std::round(steps.y) && steps.x == std::round(steps.x))
        input_.scrollWheel(steps);
      else
        input_.scrollTouchpad(-steps * 10.f);
      return true;
    }
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = false;
        input_.releaseTouch(0);
      }
      return true;
    case SDL_FINGERDOWN: {
      const glm::vec2 at = fromNormalized(e.tfinger.x, e.tfinger.y);
      if (overlayTakes(at)) return true;
      // The finger gets its number only once the overlay has declined the press.
      input_.pressTouch(fingerId(e.tfinger.fingerId, true), at);
      return true;
    }
    case SDL_FINGERMOTION:
      if (int id = fingerId(e.tfinger.fingerId, false); id >= 0) input_.moveTouch(id, fromNormalized(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (int id = fingerId(e.tfinger.fingerId, false); id >= 0) {
        input_.releaseTouch(id);
        fingers_.erase(e.tfinger.fingerId);
      }
      return true;
    default: return true;
  }
}

}  // namespace desktop
