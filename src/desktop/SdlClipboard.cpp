/*
 * Passes text to and from the system clipboard through SDL, once its video subsystem is running.
 */
#include "desktop/SdlClipboard.h"

#include <SDL.h>

namespace desktop {

bool SdlClipboard::setText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlClipboard::text() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return {};
  char* raw = SDL_GetClipboardText();
  std::string t = raw ? raw : "";
  // SDL allocated this text, so it is copied first.
  SDL_free(raw);
  return t;
}

}  // namespace desktop
