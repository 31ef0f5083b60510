#include <thread>

#include "engine/EngineFixture.h"

namespace {

using enginetest::EngineFixture;

using PosterTest = EngineFixture;

// Work posted from another thread runs on the main thread in the next frame, in order.
TEST_F(PosterTest, WorkFromAWorkerRunsInTheNextFrame) {
  std::vector<int> ran;
  auto post = engine().poster();
  std::thread worker([&] {
    post([&] { ran.push_back(1); });
    post([&] { ran.push_back(2); });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace

// A worker that finishes after the game has quit posts into nothing, rather than into a
// destroyed queue.
TEST(Poster, PostingAfterTheEngineIsGoneIsDropped) {
  engine::Engine::Poster post;
  int ran = 0;
  {
    engine::EngineConfig config;
    config.registry = enginetest::testRegistry();
    engine::Engine engine(config);
    post = engine.poster();
  }
  post([&] { ++ran; });
  EXPECT_EQ(ran, 0);
}

namespace {

// Delayed work waits for the engine's real clock, which a paused game keeps running.
TEST_F(PosterTest, DelayedWorkRunsOnceItsSecondsHavePassed) {
  int ran = 0;
  engine().time().timeScale = 0.f;
  std::thread worker([post = engine().delayedPoster(), &ran] { post(0.5, [&ran] { ++ran; }); });
  worker.join();
  frames(29, 1.f / 60.f);
  EXPECT_EQ(ran, 0);
  frames(2, 1.f / 60.f);
  EXPECT_EQ(ran, 1);
  frames(60);
  EXPECT_EQ(ran, 1);
}

}  // namespace
