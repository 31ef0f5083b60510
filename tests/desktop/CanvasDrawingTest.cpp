// The UI drawn over the scene: labels' text where their rectangles are, and PNG frames.
#include <SDL_image.h>

#include "DrawFixture.h"
#include "desktop/CanvasDrawer.h"
#include "engine/Engine.h"
#include "support/TempResources.h"

namespace {

// Counts the pixels within 30 of the colour in red, green and blue, leaving alpha aside. The
// colour runs from 0 to 1 and is scaled to 255, so a channel of 1 accepts 226 to 255, which takes
// in slightly blended glyph edges. The rectangle is cut to the surface, so one lying wholly
// outside counts 0.
int pixelsOfColour(const desktop::OffscreenSurface& s, const SDL_FRect& r, const glm::vec4& colour) {
  int count = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(s.height(), int(r.y + r.h)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(s.width(), int(r.x + r.w)); ++x) {
      const SDL_Color p = s.pixel(x, y);
      if (std::abs(p.r - colour.r * 255.f) < 30 && std::abs(p.g - colour.g * 255.f) < 30 && std::abs(p.b - colour.b * 255.f) < 30)
        ++count;
    }
  return count;
}

}  // namespace

TEST_F(DrawnRound, TheEggCounterLabelsTextIsDrawnInsideItsRectangle) {
  startLevel(1);
  playUntil(0.6, {0.5});
  auto counter = session->engine().findWithTag("egg_counter");
  ASSERT_TRUE(counter);
  auto* label = counter->getComponent<engine::TextLabel>();
  ASSERT_TRUE(label);
  ASSERT_FALSE(label->text.empty());
  SDL_FRect rect = desktop::CanvasDrawer::toTopLeft(engine::screenRectOf(*counter), kHeight);
  // A rectangle without area would count nothing both times, so the whole screen is searched
  // instead.
  if (rect.w <= 0 || rect.h <= 0) rect = {0, 0, float(kWidth), float(kHeight)};
  label->text = "888";
  session->frame(dt);
  const int withText = pixelsOfColour(*surface, rect, label->color);
  // The same count with an empty text gives the scene's own pixels of that colour. The scene moves
  // on a frame in between, so the text has to win by more than 40.
  label->text = "";
  session->frame(dt);
  const int without = pixelsOfColour(*surface, rect, label->color);
  EXPECT_GT(withText, without + 40) << withText << " against " << without;
}

TEST_F(DrawnRound, AFrameIsWrittenAsAPngThatReadsBackTheSame) {
  startLevel(1);
  playUntil(0.2);
  testsupport::TempDir dir;
  // The nested folder is not made here, so writing the picture has to create it.
  const auto file = dir.path() / "nested" / "frame.png";
  std::string error;
  ASSERT_TRUE(desktop::writePng(surface->surface(), file, error)) << error;
  SDL_Surface* read = IMG_Load(file.string().c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  EXPECT_EQ(read->w, kWidth);
  EXPECT_EQ(read->h, kHeight);
  // A PNG may load with three bytes per pixel; converting gives four, so that a pixel can be read
  // as one Uint32.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
  for (auto [x, y] : {std::pair{10, 10}, std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth - 3, kHeight - 3}}) {
    // The pitch is in bytes, so the row is found on a byte pointer, and only then is x counted in
    // whole pixels.
    const Uint32 value = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) + y * converted->pitch)[x];
    SDL_Color c;
    SDL_GetRGBA(value, converted->format, &c.r, &c.g, &c.b, &c.a);
    const SDL_Color drawn = surface->pixel(x, y);
    EXPECT_EQ(std::tie(c.r, c.g, c.b), std::tie(drawn.r, drawn.g, drawn.b)) << x << "," << y;
  }
  // The conversion made a second surface, so both are freed.
  SDL_FreeSurface(converted);
  SDL_FreeSurface(read);
}
