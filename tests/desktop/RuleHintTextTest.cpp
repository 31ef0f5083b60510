// Each chapter's rule hint is set in the hint card's text box. Text taller than its box spills
// out above and below it (the lines are centred), over the card's title and past its foot, so
// every hint must fit its box as the game draws it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "desktop/Rasteriser.h"
#include "desktop/RichText.h"
#include "desktop/SdlSystems.h"
#include "desktop/TextRenderer.h"

namespace {

const std::filesystem::path kResources = WOBBLET_RESOURCES_BUILD;

// A missing or malformed file makes parse throw, which fails the test rather than giving an empty
// document.
nlohmann::json readJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// Searches depth first through objects and arrays and returns a copy of the first node whose id
// matches, or nullopt when there is none.
std::optional<nlohmann::json> objectWithId(const nlohmann::json& node, const std::string& id) {
  if (node.is_object()) {
    if (node.value("id", "") == id) return node;
    for (const auto& [key, child] : node.items())
      if (auto found = objectWithId(child, id)) return found;
  } else if (node.is_array()) {
    for (const auto& child : node)
      if (auto found = objectWithId(child, id)) return found;
  }
  return std::nullopt;
}

// Gives a null value when no component has the type, which the caller must rule out before reading
// fields.
nlohmann::json componentOf(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object.at("components"))
    if (c.value("type", "") == type) return c;
  return {};
}

// Glyph pixels drawn in the rows above or below the box.
int pixelsOutsideRows(SDL_Surface* s, int top, int bottom) {
  int outside = 0;
  for (int y = 0; y < s->h; ++y) {
    if (y >= top && y < bottom) continue;
    // The pitch is in bytes, so the row is found through a byte pointer before the cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) outside += row[x] != 0u;
  }
  return outside;
}

}  // namespace

TEST(RuleHintText, EveryChaptersHintFitsTheHintCardsTextBox) {
  std::string error;
  auto sdl = desktop::SdlSystems::acquire(error);
  ASSERT_TRUE(sdl) << error;
  const nlohmann::json scene = readJson(kResources / "Scenes/PWCore.json");
  const auto box = objectWithId(scene, "ruleHintText");
  ASSERT_TRUE(box);
  const auto rect = componentOf(*box, "LayoutRect");
  const auto label = componentOf(*box, "TextLabel");
  ASSERT_FALSE(rect.is_null());
  ASSERT_FALSE(label.is_null());
  const int width = rect.at("size")[0].get<int>(), height = rect.at("size")[1].get<int>();
  const float fontSize = label.at("fontSize").get<float>();
  const bool bold = label.value("bold", false);

  // Room on every side for spilt text to land and be counted: a box 100 high sits in rows 120 to
  // 219 of a surface 340 high.
  constexpr int kMargin = 120;
  desktop::TextRenderer text(kResources / "Fonts");
  int hints = 0;
  const nlohmann::json chapters = readJson(kResources / "Json/PWChapters.json").at("chapters");
  for (const auto& chapter : chapters) {
    if (!chapter.contains("hint")) continue;
    const std::string hint = chapter.at("hint").at("text");
    SCOPED_TRACE(hint);
    ++hints;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width + 2 * kMargin, height + 2 * kMargin, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface, nullptr, 0u);
    {
      // The inner scope ends the rasteriser before the pixels are read and the surface is freed.
      desktop::Rasteriser raster(surface);
      const SDL_FRect where{kMargin, kMargin, static_cast<float>(width), static_cast<float>(height)};
      // Black at full alpha is still a nonzero ARGB pixel, so the count sees it against the
      // cleared surface.
      text.draw(raster, desktop::parseRichText(hint, false, {0.f, 0.f, 0.f, 1.f}, fontSize, bold), where, "center", 1.f);
    }
    EXPECT_EQ(pixelsOutsideRows(surface, kMargin, kMargin + height), 0);
    SDL_FreeSurface(surface);
  }
  // Keeps the test from passing when few or no chapters carry a hint.
  EXPECT_GE(hints, 4);
}
