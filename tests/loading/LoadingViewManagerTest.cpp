#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Layout.h"
#include "loading/LoadingViewManager.h"
#include "session/GameSession.h"

TEST(SplashFade, EasesInCircularlyFromItsOpacityToNothingInHalfASecond) {
  struct Case {
    float t, eased;
  };
  for (const Case& c : std::vector<Case>{{0.f, 0.f}, {0.5f, 1.f - std::sqrt(0.75f)}, {1.f, 1.f}, {2.f, 1.f}})
    EXPECT_FLOAT_EQ(game::LoadingViewManager::easeInCirc(c.t), c.eased);

  game::GameSession session{game::SessionOptions{}};
  auto& e = session.engine();
  auto& splash = e.createObject("Splash");
  auto& image = splash.addComponent<engine::Image>();
  image.color.a = 0.8f;
  splash.setActive(false);
  auto& manager = e.createObject("Manager").addComponent<game::LoadingViewManager>();
  manager.SplashImage = splash.ref();
  manager.FadeInSplash();
  EXPECT_TRUE(splash.activeSelf());
  float last = image.color.a;
  for (int i = 0; i < 15; ++i) {
    e.frame(1.f / 60.f);
    EXPECT_LE(image.color.a, last);
    last = image.color.a;
  }
  EXPECT_GT(image.color.a, 0.4f) << "an ease-in keeps most of the opacity at the half-way mark";
  for (int i = 0; i < 20; ++i) e.frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(image.color.a, 0.f);
}
