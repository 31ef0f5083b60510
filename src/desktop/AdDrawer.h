#pragma once
#include <SDL.h>

#include <filesystem>

#include "desktop/Rasteriser.h"
#include "desktop/TextRenderer.h"
#include "platform/HouseAds.h"

namespace desktop {

// Draws the house ads over the finished frame: the banner strip along the bottom edge and,
// while one is shown, the full-screen interstitial with its close button. A press while the
// interstitial is up belongs to the ad: on the close button it closes it, elsewhere nothing.
class AdDrawer {
 public:
  explicit AdDrawer(const std::filesystem::path& resourceRoot) : text_(resourceRoot / "Fonts") {}

  // With the list the rasteriser records into, the ad's text is held by the list, not copied.
  void draw(Rasteriser& raster, const platform::HouseAds& ads, DisplayList* list = nullptr);
  // True when the ad took the press (pixels from the top-left of the picture).
  static bool press(platform::HouseAds& ads, float x, float y, int width, int height);
  static SDL_FRect bannerRect(int width, int height);
  static SDL_FRect closeButton(int width, int height);

 private:
  void drawBanner(Rasteriser& raster, const platform::HouseAd& ad);
  void drawInterstitial(Rasteriser& raster, const platform::HouseAd& ad);
  void drawArt(Rasteriser& raster, const platform::HouseAd& ad, float cx, float cy, float size);
  // `slot` tells the ad's texts apart, so each keeps its own lines from frame to frame.
  void label(Rasteriser& raster, uintptr_t slot, const std::string& text, const SDL_FRect& rect, SDL_Color colour, float px,
             bool bold, const char* align = "left");
  // The ad's colours as read from its "#rrggbb" settings, read again only when they change.
  struct Colours {
    std::string colourText, accentText;
    SDL_Color base{}, accent{};
  };
  const Colours& colours(const platform::HouseAd& ad);

  TextRenderer text_;
  Colours colours_;
  DisplayList* list_ = nullptr;  // the list recorded into during draw, if any
};

}  // namespace desktop
