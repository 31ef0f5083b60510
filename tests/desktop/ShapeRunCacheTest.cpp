// The cache finds a renderer's runs whatever order a frame asks in, keeps them while every
// frame asks, and lets go of those a frame did not ask for, so that they start afresh.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "desktop/ShapeRunCache.h"
#include "engine/render/Renderers.h"

namespace {

struct Asked {
  desktop::ShapeRunCache cache;
  std::array<engine::MeshRenderer, 4> renderers;

  // One frame asking for these renderers (indices) in this order, from camera 0.
  std::vector<desktop::ShapeRuns*> frame(const std::vector<int>& which) {
    cache.beginFrame();
    std::vector<desktop::ShapeRuns*> found;
    for (int i : which) found.push_back(&cache.at(renderers[static_cast<size_t>(i)], 0));
    cache.endFrame();
    return found;
  }
};

TEST(ShapeRunCache, FindsTheSameRunsInAnyOrderAndLetsGoOfWhatAFrameSkipped) {
  Asked asked;
  const auto first = asked.frame({0, 1, 2, 3});
  for (size_t i = 0; i < first.size(); ++i) first[i]->made = true;  // as if drawn
  // The same order, then another one, then one with a renderer left out and one put back.
  const auto same = asked.frame({0, 1, 2, 3});
  EXPECT_EQ(same, first);
  const auto turned = asked.frame({3, 1, 0, 2});
  EXPECT_EQ(turned, (std::vector<desktop::ShapeRuns*>{first[3], first[1], first[0], first[2]}));
  EXPECT_EQ(asked.cache.size(), 4u);
  const auto fewer = asked.frame({0, 2, 3});
  EXPECT_EQ(fewer, (std::vector<desktop::ShapeRuns*>{first[0], first[2], first[3]}));
  EXPECT_EQ(asked.cache.size(), 3u);
  const auto back = asked.frame({0, 1, 2, 3});
  EXPECT_EQ(back[0], first[0]);
  EXPECT_EQ(back[2], first[2]);
  EXPECT_EQ(back[3], first[3]);
  EXPECT_FALSE(back[1]->made) << "a renderer let go starts with nothing kept";
  EXPECT_EQ(asked.cache.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(asked.frame({0, 1, 2, 3}), back);
}

TEST(ShapeRunCache, KeepsEachCamerasRunsApart) {
  Asked asked;
  for (int frame = 0; frame < 3; ++frame) {
    asked.cache.beginFrame();
    desktop::ShapeRuns& near = asked.cache.at(asked.renderers[0], 0);
    desktop::ShapeRuns& far = asked.cache.at(asked.renderers[0], 1);
    EXPECT_NE(&near, &far);
    asked.cache.endFrame();
    EXPECT_EQ(asked.cache.size(), 2u);
  }
  asked.frame({0});  // the second camera gone
  EXPECT_EQ(asked.cache.size(), 1u);
}

}  // namespace
