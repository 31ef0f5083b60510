// A frame of the launched game while its remote-configuration fetch is still waiting on the
// server, against a frame once the fetch has ended: the request lives on a worker, so the
// two should cost the same.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/HttpClient.h"
#include "services/PWFirebaseManager.h"
#include "session/GameSession.h"
#include "support/LocalHttpServer.h"

namespace {

constexpr const char* kSampleDocument = R"({"wobblet_ads_available_android": "off", "wobblet_push_enabled_android": "off"})";

bool fetchInFlight(game::GameSession& session) {
  auto firebase = session.engine().find<game::PWFirebaseManager>();
  return firebase && firebase->fetchingData;
}

// Launches against the server and plays two seconds of frames, past the boot into the round.
std::unique_ptr<game::GameSession> launchAgainst(const testsupport::LocalHttpServer& server) {
  game::SessionOptions options;
  options.resources = WOBBLET_RESOURCES_BUILD;
  options.http = std::make_shared<platform::CurlHttpClient>();
  options.configUrl = server.url("/");
  auto session = std::make_unique<game::GameSession>(options);
  if (!session->launch()) return nullptr;
  for (int i = 0; i < 120; ++i) session->frame(1.f / 60.f);
  return session;
}

void BM_FrameWithoutAFetch(benchmark::State& state) {
  testsupport::LocalHttpServer server(
      [](const auto&) { return testsupport::LocalHttpServer::answer(200, kSampleDocument); });
  auto session = launchAgainst(server);
  if (!session) return state.SkipWithError("the game did not launch");
  // The answer comes on a worker; frames with short pauses let it reach the main thread.
  for (int i = 0; i < 2000 && fetchInFlight(*session); ++i) {
    session->frame(1.f / 60.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (fetchInFlight(*session)) return state.SkipWithError("the first fetch never ended");
  // The 120 s polling asks again now and then; those answers come at once.
  for (auto _ : state) session->frame(1.f / 60.f);
}
BENCHMARK(BM_FrameWithoutAFetch)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileAFetchIsInFlight(benchmark::State& state) {
  // A server that holds the request far longer than the measurement lasts.
  testsupport::LocalHttpServer server([](const auto&) {
    auto reply = testsupport::LocalHttpServer::answer(200, kSampleDocument);
    reply.stallMs = 60000;
    return reply;
  });
  auto session = launchAgainst(server);
  if (!session) return state.SkipWithError("the game did not launch");
  if (!fetchInFlight(*session)) return state.SkipWithError("no fetch was in flight");
  for (auto _ : state) session->frame(1.f / 60.f);
  if (!fetchInFlight(*session)) state.SkipWithError("the fetch ended while it was measured");
}
BENCHMARK(BM_FrameWhileAFetchIsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
