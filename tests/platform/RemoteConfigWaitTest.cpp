#include <gtest/gtest.h>

#include <vector>

#include "platform/RemoteConfig.h"
#include "support/LocalHttpServer.h"
#include "support/QueuedMainThread.h"

namespace {

// A run that keeps to game time waits for the server's answer: once the wait is over the
// answer is already waiting for the main thread. A server slower than the wait's limit gives
// up the wait, not the fetch; with nothing asked there is nothing to wait for.
TEST(RemoteConfigWait, WaitingForTheServerEndsWithItsAnswerHandedOver) {
  testsupport::LocalHttpServer server([](const auto&) {
    auto reply = testsupport::LocalHttpServer::answer(200, R"({"k": "v"})");
    reply.stallMs = 300;
    return reply;
  });
  testsupport::QueuedMainThread main;
  platform::HttpRemoteConfig config(std::make_shared<platform::CurlHttpClient>(), server.url("/"), main.handle());
  EXPECT_TRUE(config.waitForServer(0.0)) << "nothing asked yet";

  bool done = false;
  config.fetch(0, [&](platform::FetchOutcome) { done = true; });
  EXPECT_FALSE(config.waitForServer(0.05)) << "the server takes longer than that";
  ASSERT_TRUE(config.waitForServer(10.0));
  ASSERT_EQ(main.waiting(), 1u) << "the answer is waiting for the main thread";
  main.run();
  EXPECT_TRUE(done);
  EXPECT_EQ(config.info().lastFetchStatus, platform::FetchStatus::Success);
  config.activate();
  EXPECT_EQ(config.getString("k"), "v");
}

}  // namespace
