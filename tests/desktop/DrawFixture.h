/*
 * Runs a level of the game and lets a test look at the pixels it produced. SetUp makes the
 * surface, startLevel builds the session and its drawer and notes when the round began, and
 * playUntil then advances the frames. After that pixelAt finds where a point of the world landed
 * in the picture, and shows judges whether the colour there fits a material. startLevel must come
 * before the other helpers, as they use its session.
 */
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "session/GameSession.h"
#include "desktop/CameraView.h"
#include "desktop/FrameDrawer.h"
#include "desktop/OffscreenSurface.h"
#include "desktop/SdlSystems.h"
#include "engine/render/Renderers.h"

// A round of the real game drawn off-screen every frame, taps sent as the space key.
class DrawnRound : public ::testing::Test {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;
  // A derived fixture can ask for another size, which then serves the surface, the session and the
  // camera view alike, so they cannot disagree.
  explicit DrawnRound(int screenWidth = kWidth, int screenHeight = kHeight) : width(screenWidth), height(screenHeight) {}

  void SetUp() override {
    std::string error;
    sdl = desktop::SdlSystems::acquire(error);
    ASSERT_TRUE(sdl) << error;
    surface = desktop::OffscreenSurface::create(width, height, error);
    ASSERT_TRUE(surface) << error;
  }

  void startLevel(int level, const std::string& resources = WOBBLET_RESOURCES_BUILD) {
    game::SessionOptions options;
    options.resources = resources;
    options.screenWidth = width;
    options.screenHeight = height;
    options.audio = audio;  // none: a recording stand-in
    session = std::make_unique<game::GameSession>(options);
    // Two helpers, so the drawing tests paint with threads on any machine.
    drawer = std::make_unique<desktop::FrameDrawer>(session->engine().resources().root(), 2);
    // Set before the round starts, so its very first frame is drawn too.
    session->engine().onDraw = [this] { drawer->draw(surface->surface(), session->engine()); };
    ASSERT_TRUE(session->startRound(level));
    // One frame runs before the clock is read, so times given to playUntil count from a round that
    // has already been stepped once.
    session->frame(dt);
    roundStart = session->engine().time().time;
  }

  // Plays on until `seconds` after the round's start, tapping at the given times.
  void playUntil(double seconds, const std::vector<double>& taps = {}) {
    engine::Engine& e = session->engine();
    while (e.time().time - roundStart < seconds) {
      const double now = e.time().time - roundStart;
      // A tap at t belongs to the one frame in [t, t + dt). Both edges are shifted by 1e-9, so a
      // clock that reads a hair under 0.5 still sends the tap for 0.5, and the following frame
      // does not send it again. A time at or after the end of the call is not sent.
      for (double t : taps)
        if (now + 1e-9 >= t && now < t + dt - 1e-9) {
          e.input().tapKey(engine::Key::Space);
        }
      session->frame(dt);
    }
  }

  desktop::CameraView view() {
    auto camera = session->engine().find<engine::Camera>();
    return desktop::CameraView::of(*camera, width, height);
  }
  std::optional<SDL_Color> pixelAt(const glm::vec3& world) {
    auto px = view().toPixel(world);
    // Checked before the cast, which would turn -0.5 into 0 and read a pixel at the edge for a
    // point outside the picture.
    if (!px || px->x < 0 || px->y < 0 || px->x >= width || px->y >= height) return std::nullopt;
    return surface->pixel(static_cast<int>(px->x), static_cast<int>(px->y));
  }

  // The pixel shows this material under some lighting: the same hue, a plausible brightness.
  static bool shows(const SDL_Color& pixel, const glm::vec3& material, float tolerance = 28.f) {
    const glm::vec3 p(pixel.r, pixel.g, pixel.b);
    const glm::vec3 m = material * 255.f;
    // The brightness k that brings the material closest to the pixel; what remains is the
    // difference in hue. Material (1, 0.5, 0) is (255, 127.5, 0), and a pixel (204, 102, 0) gives
    // k = 0.8 with nothing left over. A black material divides zero by zero, and the NaN fails the
    // range test below, so it never counts as shown.
    const float k = glm::dot(p, m) / glm::dot(m, m);
    const glm::vec3 residual = p - k * m;
    return k > 0.6f && k < 1.25f && std::max({std::abs(residual.x), std::abs(residual.y), std::abs(residual.z)}) < tolerance;
  }
  static glm::vec3 rgb(const engine::MeshRenderer& mesh) { return glm::vec3(mesh.material->color); }

  const int width, height;
  std::shared_ptr<desktop::SdlSystems> sdl;
  std::shared_ptr<platform::AudioDevice> audio;
  std::unique_ptr<desktop::OffscreenSurface> surface;
  std::unique_ptr<game::GameSession> session;
  std::unique_ptr<desktop::FrameDrawer> drawer;
  double roundStart = 0.0;
  float dt = 1.f / 60.f;
};
